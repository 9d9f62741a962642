/*
 * Runs ffmpeg and ffprobe as child processes, for tests that need media files made or examined.
 */
#include "Tests/Support/Media/MediaTools.h"

#include "ZorlinCore/Threads/Process.h"

namespace Testing {

using namespace Zorlin;

void RunFFmpeg(const String& arguments, const std::string& output)
{
    // Splits at each space, so no argument may contain one; the output path is added afterwards
    // and may.
    List<String> command = ("ffmpeg -v error -y " + arguments).Split(" ");
    command.Add(output);
    if (Process::Run({.arguments = command}).exitCode != 0)
        throw std::runtime_error("ffmpeg failed");
}

Property::Value ProbeStream(const std::string& path, const std::string& kind)
{
    // ffprobe selects streams by letter: "video" becomes "v" and "audio" becomes "a".
    const auto result = Process::Run({.arguments
        = {"ffprobe", "-v", "quiet", "-of", "json", "-show_streams", "-select_streams", kind.substr(0, 1), path}});
    if (result.exitCode != 0)
        return nullptr;
    const auto report = Property::Value::ParseJson(result.output);
    return report["streams"][0];
}

}
