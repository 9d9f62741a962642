// Voice files as the file system may have them: of other kinds than a regular file, out of reach, or huge.

#include "Tests/Support/Basics/HugeFiles.h"
#include "Tests/Support/Basics/TestFiles.h"
#include "Tests/Support/Log/LogCapture.h"
#include "Tests/Support/Speech/SpeechTest.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <fmt/format.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

using namespace Ostrel::Kantelo;
using namespace Zorlin;
using testing::HasSubstr;

using VoiceFiles = Testing::SpeechTest;

// A pipe would hold the program's start until the client gave up, and leave no narrator at all. Such a file, or one
// that cannot be read, is named and left out, and the other voices stay.
TEST_F(VoiceFiles, AVoiceThatIsNoFileOrCannotBeReadIsNamedAndTheOthersStay)
{
    const Path folder = Testing::GetVoicesFolder();
    FileSystem::WriteAtomically(folder / "good.htsvoice", Testing::MakeJapaneseVoice());
    const auto make = [&](const char* name, const std::function<int(const std::string&)>& call) {
        const std::string path = (folder / name).ToString();
        EXPECT_EQ(call(path), 0) << name << ": " << std::strerror(errno);
        return path;
    };
    const std::string pipe = make("pipe.htsvoice", [](const std::string& path) { return mkfifo(path.c_str(), 0600); });
    const std::string room = make("room.htsvoice", [](const std::string& path) { return mkdir(path.c_str(), 0700); });
    const std::string dangling = make(
        "gone.htsvoice", [](const std::string& path) { return symlink("/nowhere/gone.htsvoice", path.c_str()); });
    FileSystem::WriteAtomically(folder / "locked.htsvoice", Testing::MakeJapaneseVoice());
    const std::string locked = make("locked.htsvoice", [](const std::string& path) { return chmod(path.c_str(), 0); });

    // The engine would read it whole, for longer than the start may take.
    const std::string huge = (folder / "huge.htsvoice").ToString();
    Testing::WriteHugeFile(huge);

    Testing::LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    const auto narrators = m_client.GetNarrators();
    EXPECT_LT(std::chrono::steady_clock::now() - start, KanteloAPI::StartTimeout);
    // Root reads whatever it likes.
    const bool isRoot = geteuid() == 0;
    std::vector<std::string> names;
    for (const NarratorInfo& narrator : narrators)
        names.push_back(narrator.Name);
    EXPECT_THAT(names, testing::IsSupersetOf({"good", Testing::FallbackNarrator}));
    for (const char* name : {"pipe", "room", "gone", "huge"})
        EXPECT_THAT(names, testing::Not(testing::Contains(name)));
    EXPECT_EQ(std::ranges::count(names, "locked"), isRoot ? 1 : 0);
    EXPECT_EQ(names.back(), Testing::FallbackNarrator);

    std::string told;
    for (const std::string& line : log.GetLines())
        told += line + "\n";
    EXPECT_THAT(told, HasSubstr("kantelo: left out the voice " + pipe + ": it is not a regular file"));
    EXPECT_THAT(told, HasSubstr("kantelo: left out the voice " + room + ": it is not a regular file"));
    EXPECT_THAT(told, HasSubstr("kantelo: left out the voice " + dangling + ": No such file or directory"));
    EXPECT_THAT(told,
        HasSubstr(fmt::format(
            "kantelo: left out the voice {}: it has {} bytes, more than a voice has", huge, Testing::HugeFileBytes)));
    if (!isRoot) {
        EXPECT_THAT(told, HasSubstr("kantelo: left out the voice " + locked + ": Permission denied"));
    }
    // The client hears of them too, to tell the user.
    std::vector<std::pair<std::string, std::string>> leftOut;
    for (const LeftOutVoiceInfo& voice : m_client.GetLeftOutVoices())
        leftOut.emplace_back(voice.File.std_str(), voice.Reason.std_str());
    EXPECT_THAT(leftOut,
        testing::IsSupersetOf({std::pair<std::string, std::string>(pipe, "it is not a regular file"),
            std::pair<std::string, std::string>(room, "it is not a regular file")}));
}

}
