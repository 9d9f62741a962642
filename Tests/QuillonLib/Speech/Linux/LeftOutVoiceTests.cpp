#include "QuillonLib/Speech/KanteloController.h"
#include "QuillonLib/Speech/KanteloProblem.h"
#include "Tests/Support/Speech/SpeechTest.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace Quillon {
namespace {

using namespace Zorlin;
using testing::HasSubstr;
using testing::StartsWith;

using LeftOutVoices = Testing::SpeechTest;

// A voice file that the speech program cannot use, such as a pipe, is named to the user as the program starts, and
// the other voices stay.
TEST_F(LeftOutVoices, AVoiceFileThatCannotBeUsedIsNamedAndTheOthersStay)
{
    const Path pipe = Testing::GetVoicesFolder() / "pipe.htsvoice";
    FileSystem::CreateDirectories(pipe.GetParent());
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    KanteloController controller;
    controller.StartKantelo();
    EXPECT_EQ(controller.GetState(), KanteloState::Running);
    ASSERT_FALSE(controller.GetNarrators().IsEmpty());
    EXPECT_EQ(controller.GetNarrators().back().Name, Testing::FallbackNarrator);
    const String told = DescribeLeftOutVoices(controller.GetLeftOutVoices());
    EXPECT_THAT(told, StartsWith("次のボイスファイルはKANTELOで使えないため、読み込みませんでした。"));
    EXPECT_THAT(told, HasSubstr(pipe.ToString() + " (it is not a regular file)"));
    controller.EndKantelo();
}

// A family that fails whole is tried again file by file, so one of many emotions with a broken file takes far longer
// than the client waits for a start. The start still answers in time, with the voices tried before the time of the
// trials ran out, and names the others.
TEST_F(LeftOutVoices, VoicesThatCannotBeTriedInTimeAreNamedAndTheStartAnswers)
{
    const Path voices = Testing::GetVoicesFolder();
    const Path source = voices.GetParent() / "voice-source.htsvoice";
    FileSystem::WriteAtomically(source, Testing::MakeJapaneseVoice());
    FileSystem::WriteAtomically(voices / "good.htsvoice", Testing::MakeJapaneseVoice());
    ASSERT_EQ(mkfifo((voices / "pipe.htsvoice").c_str(), 0600), 0);
    // Some two thousand loads of a voice: half a minute or more on a fast machine.
    constexpr int EmotionCount = 60;
    for (int index = 0; index < EmotionCount; ++index) {
        std::filesystem::create_symlink(
            source.c_str(), (voices / String::Format("slow_e{:02}.htsvoice", index)).c_str());
    }
    FileSystem::WriteAtomically(voices / "slow_zbroken.htsvoice", "not a voice");

    KanteloController controller;
    controller.StartKantelo();
    ASSERT_EQ(controller.GetState(), KanteloState::Running);
    List<String> names;
    for (const auto& narrator : controller.GetNarrators())
        names.Add(narrator.Name);
    EXPECT_THAT(names, testing::Contains(String("good")));
    EXPECT_EQ(names.back(), Testing::FallbackNarrator);
    const String told = DescribeLeftOutVoices(controller.GetLeftOutVoices());
    EXPECT_THAT(told, HasSubstr((voices / "pipe.htsvoice").ToString() + " (it is not a regular file)"));
    EXPECT_THAT(told, HasSubstr("slow_e"));
    EXPECT_THAT(told, HasSubstr("(there was no time left to try it at the start)"));
    // Of so many, the first few are named, so that the box fits on the screen.
    EXPECT_LE(std::ranges::count(told.std_str(), '\n'), 12) << told;
    EXPECT_THAT(told, testing::MatchesRegex(".*\r\nほか[0-9]+個のファイル\r\n.*"));
    controller.EndKantelo();
}

}
}
