/*
 * Starts the speech server and turns its outcome into an exit code. The options lead Run through
 * the instance lock, the voices, the engine and the server, whose Run call then occupies the
 * process. Failures travel as exceptions to main, which prints them and gives a shortage of open
 * files a code of its own.
 */
#include "Kantelo/Server/Server.h"
#include "Kantelo/System/Processes.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <fmt/format.h>

#include <cstdlib>

namespace {

using namespace Kantelo;

/// The program, a worker and the dictionary's files each take some descriptors, and the voices' trials some more.
constexpr int NeededOpenFiles = 16;

struct Options {
    bool detach = false;
    bool onDemand = false;
    Zorlin::Path systemData = "/usr/share";
    std::string dictionary = Dictionary::SystemFolder;
};

Options ParseOptions(std::span<char*> arguments)
{
    Options options;
    for (std::size_t index = 1; index < arguments.size(); ++index) {
        const std::string_view name = arguments[index];
        // Without a value, as in "kantelo --dictionary", the name matches no branch and ends in
        // the usage error. Of a repeated option the last value counts.
        const bool hasValue = index + 1 < arguments.size();
        if (name == "--detach")
            options.detach = true;
        else if (name == "--on-demand")
            options.onDemand = true;
        else if (name == "--system-data" && hasValue)
            options.systemData = arguments[++index];
        else if (name == "--dictionary" && hasValue)
            options.dictionary = arguments[++index];
        else
            throw std::invalid_argument(
                "usage: kantelo [--detach] [--on-demand] [--system-data FOLDER] [--dictionary FOLDER]");
    }
    return options;
}

int Run(const Options& options)
{
    RequireOpenFiles(NeededOpenFiles);
    // Taken before the voices and the dictionary are loaded, so a second instance leaves early.
    // The server then takes the lock over.
    InstanceLock lock(Zorlin::FileSystem::GetRuntimeDirectory() / "kantelo.lock");
    if (!lock.IsHeld()) {
        fmt::print(stderr, "kantelo: already running\n");
        return Ostrel::Kantelo::AlreadyRunningExitCode;
    }

    VoiceFolders voices(options.systemData, Zorlin::FileSystem::GetLocalAppDataDirectory() / "Sprevik/voices");
    Engine engine(Dictionary(options.dictionary), voices.FindNarrators());
    engine.SetLeftOutVoices(voices.GetLeftOut());
    Server server(engine, voices, std::move(lock));
    // Comes after the engine and the server are built, so that an exception from building them
    // still reaches main before the process detaches.
    if (options.detach)
        Detach();
    server.Run(options.onDemand);
    return EXIT_SUCCESS;
}

}

int main(int argc, char** argv)
{
    try {
        return Run(ParseOptions({argv, static_cast<std::size_t>(argc)}));
    } catch (const TooFewFilesError& exception) {
        fmt::print(stderr, "kantelo: {}\n", exception.what());
        return Ostrel::Kantelo::TooFewFilesExitCode;
    } catch (const std::exception& exception) {
        fmt::print(stderr, "kantelo: {}\n", exception.what());
        return EXIT_FAILURE;
    }
}
