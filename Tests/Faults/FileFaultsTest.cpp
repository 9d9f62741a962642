#include "QuillonLib/Base/Folders.h"
#include "Tests/Drivers/MakePackage/PackageMaker.h"
#include "Tests/Faults/FaultTest.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <functional>

namespace Testing {
namespace {

using namespace Zorlin;
using GUI::MessageBoxResult;
using testing::HasSubstr;

// The first line of the box, which is all that a test reads; the system's own text follows.
constexpr const char* ProjectDiskFull = "ディスクの空き容量が足りないため、「Talk.qln」を書き込めませんでした。";
// The copy's sound and the deck's images are written aside, perhaps to another disk, so these name no disk.
constexpr const char* NarratedCopyDiskFull
    = "プレゼンテーションファイルの保存に失敗しました（「Narrated.pptx」）。ディスクの空き容量が足りません。";
constexpr const char* SyncDiskFull = "「Talk.pptx」と同期できませんでした。ディスクの空き容量が足りません。";
constexpr const char* NoDiskReason = "this user cannot mount a disk in a private namespace";

TEST_F(FaultTest, DyingHalfwayThroughASaveLeavesTheOldProject)
{
    // Large enough for the save to reach the limit before the log does.
    start(/*lineCount=*/60);
    const String saved = ReadFile(project);
    edit("lost");
    KillAtFileSize(program->GetProcess().GetId(), saved.size() / 2);
    program->PressKeys("Ctrl+S");
    program->WaitForExit();

    EXPECT_EQ(ReadFile(project), saved);
    const List<Path> files = FileSystem::GetFiles(folder.GetPath());
    ASSERT_EQ(ReadFile(files.front().ToString()).size(), saved.size() / 2) << "it died elsewhere";

    expectNoProcessLeft();
    launch();
    expectNothingLost();
}

TEST_F(FaultTest, AFullDiskFailsASaveAnExportAndARecording)
{
    SmallDisk disk(folder.GetPath());
    if (!disk.IsMounted())
        GTEST_SKIP() << NoDiskReason;
    start(/*lineCount=*/4);
    const String saved = ReadFile(project);
    edit("§");
    disk.Fill();

    const auto saveKeys = [&] {
        chooseFromMenu("file", "KeyShortcuts");
        program->Click("save_and_load");
        program->Click("KeyMapSave");
        program->ChooseFile(folder / "Keys.qks");
    };
    const auto saveAs = [&] {
        chooseFromMenu("file", "SaveProjectAs");
        program->ChooseFile(folder / "Copy.qln");
    };
    const std::tuple<const char*, std::function<void()>, std::string> writes[] = {
        {"save", [&] { program->PressKeys("Ctrl+S"); }, ProjectDiskFull},
        {"save as", saveAs, "ディスクの空き容量が足りないため、「Copy.qln」を書き込めませんでした。"},
        {"narrated copy", [&] { requestNarratedCopy(); }, NarratedCopyDiskFull},
        {"keys", saveKeys,
            "キー設定の保存に失敗しました.ディスクの空き容量が足りないため、「Keys.qks」を書き込めませんでした。"},
    };
    for (const auto& [write, request, told] : writes) {
        request();
        EXPECT_THAT(takeMessage().std_str(), testing::StartsWith(told)) << write;
    }
    program->CloseFrame("KeyMapDialog");
    program->WaitUntilGone("KeyMapDialog");

    // Nor may the edit be lost by the save that is offered on the way out.
    program->CloseFrame(SprevikDriver::MainWindow);
    EXPECT_THAT(takeMessage(MessageBoxResult::Yes), HasSubstr("未保存の編集内容があります"));
    EXPECT_THAT(takeMessage().std_str(), testing::StartsWith(ProjectDiskFull));
    EXPECT_EQ(ReadFile(project), saved);

    disk.Free();
    startRecording();
    disk.Fill();
    EXPECT_THAT(takeMessage(), HasSubstr("ディスクの空きがなくなったため"));

    disk.Free();
    expectNothingLost();
    EXPECT_THAT(ReadFile(project), HasSubstr("§"));
}

TEST_F(FaultTest, AFullTemporaryFolderFailsASyncAnExportAndARecording)
{
    const TemporaryFolder temporary;
    SmallDisk disk(temporary.GetPath());
    if (!disk.IsMounted())
        GTEST_SKIP() << NoDiskReason;
    programOptions.environment["TMPDIR"] = temporary.GetPath();
    start();
    disk.Fill();

    chooseFromMenu("edit", "SyncPPTX");
    program->AnswerMessageBox(MessageBoxResult::Yes);
    EXPECT_THAT(takeMessage().std_str(), testing::StartsWith(SyncDiskFull));
    requestNarratedCopy();
    EXPECT_THAT(takeMessage().std_str(), testing::StartsWith(NarratedCopyDiskFull));
    requestVideo();
    EXPECT_THAT(takeMessage(), HasSubstr("ディスクの空きがなくなったため"));
    expectNothingLost();
}

// The settings and the log are there.
TEST_F(FaultTest, AFullHomeFolderStopsNoSaveOrExportElsewhereAndKeepsTheSettings)
{
    SmallDisk home(Process::GetEnvironmentVariable("HOME").value());
    if (!home.IsMounted())
        GTEST_SKIP() << NoDiskReason;
    start();
    const String settings = ReadFile(Quillon::GetSettingFilePath().ToString());
    home.Fill();

    requestNarratedCopy();
    program->AnswerMessageBox(MessageBoxResult::No);
    replacedFiles = {narratedCopy};
    // The deck's images go to the project's data, which is in the home folder.
    chooseFromMenu("edit", "SyncPPTX");
    program->AnswerMessageBox(MessageBoxResult::Yes);
    EXPECT_THAT(takeMessage().std_str(), testing::StartsWith(SyncDiskFull));
    expectNothingLost(true);
    EXPECT_EQ(ReadFile(Quillon::GetSettingFilePath().ToString()), settings);

    // A package larger than the room that is left: it packs small, but unpacks beyond the disk.
    home.Free();
    const std::string sound(SmallDisk::Size * 2, '\0');
    program.emplace(List<String>{folder.Write("Sounds.qlna", MakePackage({{"SE/new.wav", sound}}))}, programOptions);
    EXPECT_THAT(takeMessage().std_str(),
        testing::StartsWith(String::Format("「Sounds.qlna」のコンテンツを「{}」にインストールできませんでした。"
                                           "素材をインストールする空き容量が足りません。",
            Quillon::GetDocumentsFolder().ToNativeString())));
    EXPECT_EQ(program->Quit(MessageBoxResult::Yes), 0) << ReadProgramLogs();
}

TEST_F(FaultTest, WhatNeedsADeletedDeckSaysSo)
{
    start();
    // Half a second after opening, the window looks for the deck by itself, and is the first to miss it.
    FileSystem::RemoveFile(deck);
    EXPECT_THAT(takeMessage(), HasSubstr("対応するプレゼンテーションファイルが見つかりません"));

    for (const auto& [menu, item] : {std::pair{"file", "ExportByFullCapture"}, {"file", "ExportEmbPPTX"},
             {"edit", "OpenPPTX"}, {"edit", "SyncPPTX"}, {"edit", "CapturePptSlide"}}) {
        chooseFromMenu(menu, item);
        EXPECT_THAT(takeMessage(), HasSubstr("対応するプレゼンテーションファイルが見つかりません")) << item;
    }
    expectNothingLost();
}

}
}
