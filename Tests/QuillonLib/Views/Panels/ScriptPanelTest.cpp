/*
 * Drives the script panel through its buttons and boxes, and compares the project's lines, caret
 * and undo history with what the user would expect. Tests open a project with show, queue answers
 * before a click that raises a message, and read the last message afterwards. Playback buttons are
 * judged by the names of the commands they run, while text edits act on the real editor.
 */
#include "QuillonLib/Views/Panels/ScriptPanel.h"
#include "QuillonLib/Model/QlnDocument.h"
#include "QuillonLib/Views/Panels/TokenEditPanel.h"
#include "Tests/QuillonLib/Views/Panels/PanelTest.h"
#include "ZorlinGUI/Controls/TextBox.h"

using namespace Quillon;
using namespace Zorlin;
using namespace Zorlin::GUI;
using namespace testing;
using Testing::GetLines;

namespace {

class ScriptPanelTest : public Testing::PanelTest {
protected:
    ScriptPanel& show(const std::vector<Testing::MadeSlide>& slides)
    {
        OpenProject(slides);
        return *showPanel<ScriptPanel>({800, 600});
    }

    String clickAndReadMessage(StringRef button, MessageBoxResult answer = MessageBoxResult::OK)
    {
        // The answer is queued before the click, because the message box may open during it. A
        // test that expects two boxes queues the first answer itself; this one then serves the
        // second box, whose text is returned.
        dialogs.AnswerMessageBox(answer);
        click(button);
        EXPECT_TRUE(PumpUntil([this] { return !dialogs.HasAnswersLeft(); }));
        // The window has to be active again before the next click or key press.
        WaitUntilActive(*Find<Frame>("/Window"));
        return dialogs.GetSeen().back().text;
    }

    static String toolTipOf(StringRef button) { return Find<Button>(button)->toolTipText; }
};

}

TEST_F(ScriptPanelTest, FindsByCaseAndRange)
{
    // Carets are written as column, then line. The search begins case-sensitive, so the step after
    // "abc" at {2, 0} passes over "ABC" and lands on the second slide.
    ScriptPanel& panel = show({{{"x abc", "ABC"}}, {{"abc"}}});
    const auto place = [&] { return Pair(project().GetCurrentSlideIndex(), editor->CurrentSlide()->GetCaret()); };
    const auto expectAt = [&](int slideIndex, Vector2I caret) { EXPECT_THAT(std::pair(slideIndex, caret), place()); };
    panel.OpenTextFind();
    EXPECT_FALSE(Find("replaceBox")->IsVisible());
    Type("abc\n");
    expectAt(0, {2, 0});
    click("nextButton");
    expectAt(1, {0, 0});

    click("caseSensButton");
    click("prevButton");
    expectAt(0, {0, 1});
    choose(*Find<SelectBoxBase>("rangeBox"), 1);
    click("nextButton");
    expectAt(0, {2, 0});

    click("closeButton");
    EXPECT_FALSE(Find("textSearchPanel")->IsVisible());
    // The text, range and case setting outlive the closing of the search panel.
    panel.OpenTextFind();
    EXPECT_EQ(editor->GetTextSearchCondition(), (TextSearchCondition{"abc", TextSearchRange::CurrentSlide, true}));
}

TEST_F(ScriptPanelTest, ReplacesOneOrAllInOneStepEach)
{
    ScriptPanel& panel = show({{{"白い猫", "猫と猫"}}, {{"猫"}}});
    slide().SetSelectRange({2, 0}, {1, 1});
    panel.OpenTextSearch();
    EXPECT_EQ(Find("searchBox")->GetText(), "猫");
    // The typed text goes into the replacement box, and its line break replaces the match at the
    // selection alone.
    Type("犬\n");
    EXPECT_THAT(GetLines(slide()), ElementsAre("白い犬", "猫と猫"));
    SaveScreenshot(panel, "script-replace");

    // Three matches are left: two on the second line and one on the other slide.
    EXPECT_EQ(clickAndReadMessage("replaceAllButton"), "3件のテキストを置き換えました。");
    EXPECT_THAT(GetLines(slide(1)), ElementsAre("犬"));
    EXPECT_EQ(clickAndReadMessage("replaceNextButton"), "置換対象の文字列がありません");

    // One undo takes back the three replacements on both slides, and the second takes back the
    // single one before them.
    click("undoButton");
    EXPECT_THAT(GetLines(slide()), ElementsAre("白い犬", "猫と猫"));
    EXPECT_THAT(GetLines(slide(1)), ElementsAre("猫"));
    click("undoButton");
    EXPECT_THAT(GetLines(slide()), ElementsAre("白い猫", "猫と猫"));
    EXPECT_FALSE(Find("undoButton")->IsEnable());
    click("redoButton");
    EXPECT_EQ(block(0).Text, "白い犬");
}

TEST_F(ScriptPanelTest, RefusesToReplaceWithAnEmptyBox)
{
    ScriptPanel& panel = show({{{"猫"}}});
    slide().SetSelectRange({1, 5}, {2, 7});
    panel.OpenTextSearch();
    EXPECT_EQ(clickAndReadMessage("replaceNextButton"), "検索フィールドに検索文字列を入力してください");
    typeInto(*Find("searchBox"), "猫");
    EXPECT_EQ(clickAndReadMessage("replaceAllButton"), "置換フィールドに置換文字列を入力してください");
    EXPECT_FALSE(canUndo());
}

TEST_F(ScriptPanelTest, ResetsTheNarrationInOneStepOnceConfirmed)
{
    show({{{"一", "二", "三", "四", "五"}}});
    const auto isMuted = [](bool mute) { return Pointee(Field(&QlnScript::Mute, mute)); };
    slide().PptSlide->NoteText = "ノート";
    // The note is to be read in but muted, which is why the note's line and the empty line before
    // it come out muted below.
    project().ImportSetting->ReadNote = project().ImportSetting->MuteNote = true;
    clickAndReadMessage("resetScripts", MessageBoxResult::No);
    // Declining leaves nothing to undo, so the lines were not touched.
    EXPECT_FALSE(canUndo());

    clickAndReadMessage("resetScripts", MessageBoxResult::Yes);
    EXPECT_THAT(GetLines(slide()), ElementsAre("[1.0秒]", "", "", "ノート", "[1.0秒]"));
    EXPECT_THAT(
        slide().Scripts, ElementsAre(isMuted(false), isMuted(false), isMuted(true), isMuted(true), isMuted(false)));
    EXPECT_TRUE(Find("scriptEditor")->IsFocused());
    EXPECT_EQ(Find<TokenEditPanel>("TokenEditPanel")->GetTargetScript(), slide().Scripts[0]);
    // Removing five old lines and adding five new ones counts as a single step.
    undo();
    EXPECT_THAT(GetLines(slide()), ElementsAre("一", "二", "三", "四", "五"));
}

TEST_F(ScriptPanelTest, ShowsWhyAResetFailed)
{
    show({{{"一"}}});
    // An effect on a paragraph that its shape does not have.
    const auto shape = slide().PptSlide->Shapes.emplace_back(std::make_shared<PptObjects::PptShape>());
    shape->HasTextEffect = shape->HasEntryEffect = true;
    shape->TextFrame = std::make_shared<PptObjects::PptTextFrame>();
    shape->TextFrame->Paragraphs = {"本文"};
    const auto effect
        = slide().PptSlide->TimeLine->MainSequence.emplace_back(std::make_shared<PptObjects::PptEffectInfo>());
    effect->Trigger = PptObjects::PptTrigger::OnPageClick;
    effect->IsTextEffect = true;
    // The shape has one paragraph, so index 5 lies outside it and building the new lines fails.
    effect->TargetParagraph = 5;

    // Yes confirms the reset, and the OK that clickAndReadMessage queues after it closes the error
    // message.
    dialogs.AnswerMessageBox(MessageBoxResult::Yes);
    EXPECT_THAT(clickAndReadMessage("resetScripts").std_str(), StartsWith("範囲外の操作が行われました"));
    EXPECT_THAT(GetLines(slide()), ElementsAre("一"));
}

// Checked before the old lines go.
TEST_F(ScriptPanelTest, AResetToADeckTextLongerThanASlideMayHoldIsRefused)
{
    show({{{"一"}}});
    const auto shape = slide().PptSlide->Shapes.emplace_back(std::make_shared<PptObjects::PptShape>());
    shape->TextFrame = std::make_shared<PptObjects::PptTextFrame>();
    shape->TextFrame->Paragraphs = {String(MaxSlideScriptBytes, 'a')};
    // The shape's text and the note are each MaxSlideScriptBytes long, twice that length together.
    slide().PptSlide->NoteText = String(MaxSlideScriptBytes, 'b');

    dialogs.AnswerMessageBox(MessageBoxResult::Yes);
    EXPECT_THAT(clickAndReadMessage("resetScripts").std_str(), StartsWith("このスライドのセリフが長くなりすぎるため"));
    EXPECT_THAT(GetLines(slide()), ElementsAre("一"));
}

TEST_F(ScriptPanelTest, TheToolBarFollowsThePreview)
{
    // The wait of 60 seconds keeps the preview running while the buttons are clicked.
    show({{{"桜", "[60.0秒]"}}});
    const auto clickPlaybackButtons = [this] {
        for (const char* name : {"playPauseButton", "playSlideButton", "blockHeadButton"})
            click(name);
        // Handing over the record also empties it, so each call returns its own clicks.
        return std::exchange(m_commands, {});
    };
    slide().SetCaret({3, 1});
    // While nothing plays, the third button runs no command and moves the caret to the start of
    // its line, from {3, 1} to {0, 1}.
    EXPECT_THAT(clickPlaybackButtons(), ElementsAre("Play", "PlaySlide"));
    EXPECT_EQ(slide().GetCaret(), (Vector2I{0, 1}));

    editor->PlaySlide(project().Slides[0], 10, 60);
    // The buttons change some time after playback starts, so clicking before the tooltip has
    // changed could still run the old commands.
    ASSERT_TRUE(PumpUntil([] { return toolTipOf("blockHeadButton") == "停止"; }));
    EXPECT_THAT(clickPlaybackButtons(), ElementsAre("Pause", "Pause", "Stop"));
    editor->RequestPreviewStop();
    ASSERT_TRUE(PumpUntil([] { return toolTipOf("playPauseButton") == "再生"; }));

    click("collapseButton");
    EXPECT_THAT(m_commands, ElementsAre("PreviewPanelCollapseExpand"));
    // The recorded command does not collapse anything, so the test sets the preference that the
    // button follows.
    GetApplication().GetPreferences().SetIsPreviewCollapsed(true);
    EXPECT_EQ(toolTipOf("collapseButton"), "プレビューを表示");
}

TEST_F(ScriptPanelTest, InsertsTheDefaultWaitAndMakesRoomForTheTokens)
{
    show({{{""}}});
    GetApplication().GetPreferences().SetDefaultInsertWaitTime(2.5f);
    click("insertWaitSentence");
    EXPECT_THAT(GetLines(slide()), Contains("[2.5秒]"));
    undo();
    EXPECT_THAT(GetLines(slide()), ElementsAre(""));

    // The editor ends at 62 + 348 = 410 and the token area starts at 412, leaving a gap of 2. The
    // token area reaches the panel's lower edge at 412 + 188 = 600, which the editor takes over
    // once the tokens are hidden.
    EXPECT_EQ(Find("scriptEditor")->GetBounds(), (RectF{0, 62, 800, 348}));
    EXPECT_EQ(Find("tokenEditContainer")->GetBounds(), (RectF{62, 412, 738, 188}));
    project().SetTokenEditMode(QlnTokenEditMode::None);
    EXPECT_EQ(Find("scriptEditor")->GetBounds().Bottom(), 600);
    EXPECT_FALSE(Find("tokenEditContainer")->IsVisible());

    click("textSizeButton");
    EXPECT_TRUE(GetPopup());
}
