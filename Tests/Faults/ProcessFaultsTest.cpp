/*
 * Kills the program, LibreOffice, the sound server or the speech program in the middle of a task
 * and checks the message that follows and the state left behind. Each test brings the task to a
 * known point first, strikes, and ends with expectNothingLost().
 */
#include "Tests/Faults/FaultTest.h"
#include "Tests/Support/Basics/Wait.h"
#include "ZorlinCore/Files/FileSystem.h"

namespace Testing {
namespace {

using namespace Zorlin;
using GUI::MessageBoxResult;
using testing::HasSubstr;

// Enough for a recording or a preview to be still under way when the fault strikes.
constexpr int ManyLines = 12;

TEST_F(FaultTest, KillingTheProgramInARecordingEndsTheShowAndKeepsTheOldVideo)
{
    start(ManyLines);
    startRecording();
    KillDesktopProcess("Sprevik");

    expectNoProcessLeft();

    // The next run clears away what the killed one had to leave.
    const auto countTemporaryFolders = [] {
        return std::ranges::count_if(FileSystem::GetDirectories(FileSystem::GetTemporaryDirectory()),
            [](const Path& path) { return path.GetFileName().starts_with("sprevik-office"); });
    };
    EXPECT_EQ(countTemporaryFolders(), 1);
    launch();
    expectNothingLost();
    EXPECT_EQ(countTemporaryFolders(), 0);
}

TEST_F(FaultTest, LosingLibreOfficeFailsASync)
{
    start();
    chooseFromMenu("edit", "SyncPPTX");
    program->AnswerMessageBox(MessageBoxResult::Yes);
    // The sync starts LibreOffice by itself, and KillDesktopProcess() throws when no such process
    // runs yet.
    ASSERT_TRUE(
        WaitUntil([] { return std::ranges::count(ListDesktopProcesses(), "soffice.bin", &DesktopProcess::Name) > 0; }));
    KillDesktopProcess("soffice.bin");

    EXPECT_THAT(takeMessage().std_str(), testing::StartsWith("「Talk.pptx」と同期できませんでした。LibreOffice"));
    expectNothingLost();
}

TEST_F(FaultTest, LosingTheSoundServerEndsThePreview)
{
    start(ManyLines);
    chooseFromMenu("preview", "PlaySlide");
    program->Settle();
    KillDesktopProcess("pulseaudio");

    EXPECT_EQ(takeMessage(),
        String("音声を出力できません。サウンドサーバーが応答しません。"
               "サウンドの設定を確かめてから、もう一度お試しください。"));
    expectNothingLost();
}

TEST_F(FaultTest, LosingKanteloEndsThePreviewAndNamesTheProgram)
{
    start(ManyLines);
    waitForReadings();
    // Frozen before the preview asks for speech, the program cannot answer, so the kill is sure to
    // hit an open request. The readings must be done first, or one of their requests could be
    // taken for the preview's.
    FreezeDesktopProcess("kantelo");
    chooseFromMenu("preview", "PlaySlide");
    WaitUntilAsked("kantelo");
    KillDesktopProcess("kantelo");

    EXPECT_EQ(takeMessage(),
        String("音声の合成に失敗しました。音声合成プログラムKANTELOが応答しません。"
               "もう一度お試しください。続く場合は、Sprevikを起動し直してください。"));
    expectNothingLost();
}

TEST_F(FaultTest, LosingKanteloFailsTheExportAndTheNextOneStartsItAgain)
{
    start();
    waitForReadings();
    FreezeDesktopProcess("kantelo");
    requestNarratedCopy();
    WaitUntilAsked("kantelo");
    KillDesktopProcess("kantelo");

    // The box stays open here, so the old copy is checked before the failure is even acknowledged.
    EXPECT_THAT(readMessage().std_str(), HasSubstr("プレゼンテーションファイルの保存に失敗しました"));
    EXPECT_EQ(ReadFile(narratedCopy), EarlierContent);
    takeMessage();
    requestNarratedCopy();
    EXPECT_THAT(takeMessage(MessageBoxResult::No), HasSubstr("出力が完了しました"));
    // The second export succeeded, so expectNothingLost() must now find this file changed and only
    // the video untouched.
    replacedFiles = {narratedCopy};
    expectNothingLost();
}

}
}
