/*
 * Runs the main window's commands by key, by menu and by name, and checks their effect on the
 * script, the preview and the dialogs. A typical test opens a project with lines of its own, acts
 * on the window and reads the state back from the current editor. Playing and exporting are tested
 * for refusal too: one slide or block that is not fit for it has to stop the command with a
 * message. The test of the saved keys replaces the settings file while the window is closed, then
 * opens it again to have the file read.
 */
#include "Ostrel/Speech/KanteloExceptions.h"
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Views/Panels/TokenEditScope.h"
#include "Tests/QuillonLib/Views/MainWindow/MainWindowTest.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using namespace Quillon;
using namespace Zorlin;
using namespace testing;
using Property::Value;

using CommandTest = MainWindowTest;

std::vector<std::string> getCurrentLines()
{
    return GetLines(*CurrentEditor()->CurrentSlide());
}

// Files are compared by their parsed values, so a difference in spacing or comments does not
// count.
Value readToml(const Path& file)
{
    return Value::ParseToml(FileSystem::ReadAllBytes(file));
}

TEST_F(CommandTest, WithoutAProjectOnlyTheGeneralCommandsAreEnabled)
{
    std::vector<std::string> enabled;
    for (const auto& command : window->GetShortcutActions()) {
        if (command->CanExecute())
            enabled.push_back(command->GetName());
    }
    EXPECT_THAT(enabled,
        ElementsAre("ImportPPTFile", "OpenProject", "StartGuide", "Help", "Contact", "Version", "Preferences",
            "KeyShortcuts", "Exit"));

    // The keys work before anything has been clicked.
    dialogs.CancelFileDialog();
    // The file dialog that is waited for below appears just when the key has reached the window,
    // so its cancelling is the check.
    PressKeys("Ctrl+N");
    WaitForAnswers();
}

TEST_F(CommandTest, WithoutAServiceHelpOpensTheShippedPages)
{
    const Path opened = InstallViewer(folder);
    Run("Help");
    EXPECT_TRUE(WasOpened(opened, GetGuideFolder() / "manual.html"));
    Run("Contact");
    EXPECT_TRUE(WasOpened(opened, GetGuideFolder() / "support.html"));
}

TEST_F(CommandTest, KeysMoveBetweenSlidesAndOpenTheFindBar)
{
    OpenNewProject();
    EXPECT_FALSE(IsEnabled("PreviousSlide"));
    PressKeys("PageDown");
    EXPECT_THAT(getCurrentLines(), ElementsAre("two"));
    EXPECT_FALSE(IsEnabled("NextSlide"));
    PressKeys("PageUp");
    EXPECT_THAT(getCurrentLines(), ElementsAre("one"));

    PressKeys("Ctrl+F");
    EXPECT_TRUE(Find("searchBox")->IsFocused());
    EXPECT_FALSE(Find("replaceBox")->IsVisible());
    // The focus goes back to the script first, so that Ctrl+H is tried from there and not from the
    // search box.
    Click(*Find("scriptEditor"));
    PressKeys("Ctrl+H");
    EXPECT_TRUE(Find("replaceBox")->IsVisible());
}

TEST_F(CommandTest, TheEditMenuWorksOnTheScript)
{
    OpenNewProject();
    PressKeys("Ctrl+A");
    ChooseFromMenu("edit", "Cut");
    // Cutting everything leaves one empty line, not a slide without lines.
    EXPECT_THAT(getCurrentLines(), ElementsAre(""));
    ChooseFromMenu("edit", "Paste");
    ChooseFromMenu("edit", "Paste");
    EXPECT_THAT(getCurrentLines(), ElementsAre("oneone"));
    ChooseFromMenu("edit", "Undo");
    EXPECT_THAT(getCurrentLines(), ElementsAre("one"));
    PressKeys("Ctrl+Y");
    EXPECT_THAT(getCurrentLines(), ElementsAre("oneone"));
    EXPECT_FALSE(IsEnabled("Redo"));
}

TEST_F(CommandTest, TheHistoryStandsStillDuringADragOverTheTokens)
{
    OpenNewProject();
    {
        // The scope stands for a drag in progress. The inner braces end it before the depth is
        // read, and Ctrl+Z falls within it.
        const TokenEditScope drag(CurrentEditor(), CurrentEditor()->CurrentSlide()->Scripts.at(0));
        PressKeys("Ctrl+Z");
    }
    EXPECT_EQ(CurrentEditor()->GetTokenEditDepth(), 0);
}

TEST_F(CommandTest, MuteTogglesTheSelectionInOneStep)
{
    OpenNewProject({{{"one", "two"}}});
    const QlnScriptList& scripts = CurrentEditor()->CurrentSlide()->Scripts;
    const auto mutes = [&] { return std::pair(scripts[0]->Mute, scripts[1]->Mute); };

    PressKeys("Alt+/");
    EXPECT_EQ(mutes(), std::pair(true, false));
    // The selection is now mixed, (true, false). Toggling mutes the whole selection first; it
    // unmutes when all of it is muted. One undo then brings back both lines.
    PressKeys("Ctrl+A");
    PressKeys("Alt+/");
    EXPECT_EQ(mutes(), std::pair(true, true));
    PressKeys("Alt+/");
    EXPECT_EQ(mutes(), std::pair(false, false));
    PressKeys("Ctrl+Z");
    EXPECT_EQ(mutes(), std::pair(true, true));
}

TEST_F(CommandTest, ThePreviewStartsWhereItsCommandSays)
{
    OpenNewProject({{{"[100秒]"}}, {{"[100秒]", "[100秒]"}}});
    const auto player = CurrentEditor();
    // Accepts a preview time up to 50 s past the expected start. The pauses last 100 s, so a start
    // at 0 and one at 100 cannot be confused. A failing ASSERT leaves this lambda, not the test.
    const auto expectStart = [&](int slide, double time) {
        ASSERT_TRUE(PumpUntil([&] {
            return player->IsPreviewPlaying() && CurrentProject()->GetCurrentSlideIndex() == slide
                && player->GetPreviewTime() > time && player->GetPreviewTime() < time + 50;
        }));
        PressKeys("Space");
        ASSERT_TRUE(PumpUntil([&] { return !player->IsPreviewPlaying(); }));
    };

    PressKeys("PageDown");
    // With the caret on the second line the preview starts after the first pause, at 100 s.
    // PlaySlide and PlayAll ignore the caret.
    player->CurrentSlide()->SetCaret({0, 1});
    PressKeys("Ctrl+P");
    expectStart(1, 100);
    Run("PlaySlide");
    expectStart(1, 0);
    Run("PlayAll");
    expectStart(0, 0);
}

TEST_F(CommandTest, ASelectionIsPlayedAlone)
{
    OpenNewProject({{{"[100秒]", "[1秒]", "[100秒]"}}});
    const auto player = CurrentEditor();
    double latestTime = 0;
    player->PreviewPositionChanged.Add(
        this, [&](const SlidePtr&) { latestTime = std::max(latestTime, player->GetPreviewTime()); });

    // Selects the middle line, which runs from 100 s to 101 s. Reaching 100 shows where it
    // started; stopping by itself shows that the 100 s after it are left out.
    player->CurrentSlide()->SetSelectRange({0, 1}, {0, 2});
    Run("Play");
    EXPECT_TRUE(PumpUntil([&] { return latestTime >= 100 && !player->IsPreviewPlaying(); }));
    // The handler refers to a local variable, so it has to go before the test returns.
    player->PreviewPositionChanged.Remove(this);
}

TEST_F(CommandTest, AWrongNumberOfClicksKeepsTheProjectFromPlayingAndFromExport)
{
    OpenNewProject({{{"one"}}, {.Lines = {"no marker"}, .Clicks = 1}});
    for (const char* command : {"Play", "PlaySlide", "PlayAll", "ExportByFullCapture", "ExportEmbPPTX"})
        EXPECT_THAT(GetRefusal(command), StartsWith("クリック数がスライドの必要数と一致していません。")) << command;
    EXPECT_FALSE(CurrentEditor()->IsPreviewPlaying());
}

// 22,000 kana are more than the speech program reads: the block would be timed at 0 s and fail as it is voiced.
TEST_F(CommandTest, ABlockTooLongToVoiceKeepsTheProjectFromPlayingAndFromExportAndIsNamed)
{
    std::string kana;
    for (int character = 0; character < 22'000; ++character)
        kana += "あ";
    // The long block is the second line of the second slide; the message counts both from one.
    OpenNewProject({{{"one"}}, {{"two", kana}}});
    for (const char* command : {"Play", "PlaySlide", "PlayAll", "ExportByFullCapture", "ExportEmbPPTX"}) {
        EXPECT_EQ(GetRefusal(command),
            String("音声にできないブロックがあります。\r\nスライド2の2行目: ")
                + Ostrel::Kantelo::KanteloTooLongException::TextTooLong)
            << command;
    }
    EXPECT_FALSE(CurrentEditor()->IsPreviewPlaying());
}

TEST_F(CommandTest, ClicksAreCountedAgainOnASlideThatWasLeftRightAfterAnEdit)
{
    OpenNewProject({{{"one"}}, {{"[100秒]"}}});
    CurrentEditor()->BeginEditGroup();
    CurrentEditor()->ReplaceScriptText(CurrentEditor()->CurrentSlide(), 0, {0, 3}, QlnScript::ClickMarker, {0, 0});
    // Leaves the slide with no wait after the edit. The refusal is for the slide that was left,
    // since its new marker has no click to match, although PlaySlide is run on the next one.
    Run("NextSlide");
    EXPECT_THAT(GetRefusal("PlaySlide"), StartsWith("クリック数"));
}

TEST_F(CommandTest, AFailingCommandIsReportedAndKeepsTheEdits)
{
    window->OpenProject(WriteProject("Talk"));
    Edit();
    // Set before any message is pumped, so that the check after the opening already meets the null
    // file and fails like the command below.
    CurrentProject()->PptFile = nullptr;
    // The first message comes from the check that follows the opening.
    dialogs.AnswerMessageBox();
    constexpr char Unforeseen[] = "予期しないエラーが発生しました。もう一度お試しください。\r\npath is null";
    EXPECT_EQ(WaitForAnswers(), Unforeseen);
    EXPECT_EQ(GetRefusal("SyncPPTX"), Unforeseen);
    EXPECT_THAT(getCurrentLines(), ElementsAre("new one"));
}

TEST_F(CommandTest, AProjectWithoutACurrentSlideCanBeWorkedOn)
{
    OpenNewProject();
    CurrentProject()->CurrentSlide = nullptr;
    Run("SaveProject");
    // Lets go of the open project, so that the next line loads it from the file, saved without a
    // current slide.
    GetApplication().SetProjectEditor(nullptr);
    window->OpenProject(folder / "Talk.qln");

    for (const char* command :
        {"SelectAll", "Cut", "Paste", "Play", "PlaySlide", "TextSearch", "TextReplace", "PreviousSlide", "NextSlide"}) {
        Run(command);
        Settle();
    }
    EXPECT_THAT(getCurrentLines(), ElementsAre("one"));
}

TEST_F(CommandTest, EachDialogOpensFromItsMenuItem)
{
    OpenNewProject();
    const std::array<const char*, 3> cases[]{
        {"file", "Preferences", "環境設定"},
        {"file", "KeyShortcuts", "キー設定"},
        {"edit", "BulkOperations", "一括設定"},
        {"edit", "ProjectInfo", "プロジェクト情報"},
        {"edit", "ImportSetting", "読み込み設定"},
        {"help", "Version", "バージョン情報"},
    };
    for (const auto& [menu, item, title] : cases) {
        ChooseFromMenu(menu, item);
        const auto dialog = WaitForDialog<GUI::Window>();
        EXPECT_EQ(dialog->GetText(), title);
        dialog->CloseButton();
        ASSERT_TRUE(PumpUntil([&] { return dialog->HasBeenClosed(); }));
        WaitUntilActive(*window);
    }
}

TEST_F(CommandTest, TheSavedKeysStartAsTheShippedOnesAndFollowTheUsersFile)
{
    OpenNewProject();
    ReopenWindow();
    EXPECT_EQ(readToml(GetKeySettingFilePath()), readToml(GetAppSettingsFolder() / "default_key_settings.qks"));

    CloseWindow();
    // Written while no window is open, so that closing one cannot overwrite it. Help has a value
    // of the wrong type, PreviousSlide is left without a key, and Unknown names no command and
    // must be gone after the next save.
    FileSystem::WriteAtomically(
        GetKeySettingFilePath(), "Help = 3\nNextSlide = 'F2'\nPreviousSlide = ''\nUndo = 'F3'\nUnknown = 'F4'\n");
    OpenWindow();
    PressKeys("PageDown");
    EXPECT_THAT(getCurrentLines(), ElementsAre("one"));
    PressKeys("F2");
    PressKeys("PageUp");
    Edit();
    EXPECT_THAT(getCurrentLines(), ElementsAre("new two"));
    PressKeys("F3");
    EXPECT_THAT(getCurrentLines(), ElementsAre("two"));

    ReopenWindow();
    const Value saved = readToml(GetKeySettingFilePath());
    EXPECT_EQ(saved["NextSlide"], "F2");
    EXPECT_FALSE(saved.HasMember("Unknown"));
}

}
}
