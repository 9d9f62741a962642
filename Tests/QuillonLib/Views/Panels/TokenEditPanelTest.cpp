/*
 * These tests drive a token editing panel with simulated mouse and keyboard input and check the
 * script block, the drawn texts, the synthesized samples and the undo history. A test usually
 * calls show(), which starts speech, opens a project, waits for its predictions and only then
 * creates the panel. The geometry helpers read the panel's current layout, so they need m_panel to
 * be set first. Edits reach the model through the panel or the editor, and most checks wait for a
 * new prediction before they look at the result.
 */
#include "QuillonLib/Views/Panels/TokenEditPanel.h"
#include "Ostrel/Speech/StreamResult.h"
#include "QuillonLib/Speech/KanteloController.h"
#include "QuillonLib/Views/Common/NamedAction.h"
#include "QuillonLib/Views/Panels/TokenModePanel.h"
#include "QuillonLib/Views/Panels/TokenValues.h"
#include "Tests/QuillonLib/Views/Panels/PanelTest.h"
#include "Tests/Support/Speech/SpeechTest.h"
#include "ZorlinGUI/Controls/Button.h"

using namespace Quillon;
using namespace Zorlin;
using namespace Zorlin::GUI;
using namespace testing;
using KanteloModel::Syllable;

namespace {

// Heights inside the row. 96 and 140 are where the intonation scale reaches +3 and -3, and they
// also lie on either side of the accent boundary between 117 and 118. 108 falls on the duration
// bar.
constexpr float HighY = 96;
constexpr float BarY = 108;
constexpr float LowY = 140;

class TokenEditPanelTest : public Testing::PanelTest {
protected:
    // The mode is set and the predictions are complete before the panel exists, so the words and
    // morae are there as soon as a test asks for coordinates.
    void show(const std::vector<std::string>& lines, QlnTokenEditMode mode = QlnTokenEditMode::Accent)
    {
        StartSpeech();
        OpenProject({{lines}});
        waitForPredictions();
        project().SetTokenEditMode(mode);
        m_panel = showPanel<TokenEditPanel>({600, TokenRow::Height});
    }

    // gtest calls TearDown before any fixture destructor, so the panel reference is dropped while
    // the rest of the fixture is still alive.
    void TearDown() override { m_panel.Reset(); }

    // Returns a reference into the row's own layout, looked up anew on each call. Ask again after
    // an edit instead of keeping it, since a new reading changes the syllables.
    const TokenLayout& firstWord() const { return m_panel->GetTokenRow().GetTokens().at(0); }
    SyllableLayout mora(int index) const { return firstWord().syllables.at(index); }
    // fromCenter shifts the point sideways from the middle of the mora's cell, so -12 is 12 units
    // to the left of it. y is used as given.
    Vector2I atMora(int index, float y, float fromCenter = 0) const
    {
        return At(*m_panel, {mora(index).cell.Center().x + fromCenter, y});
    }

    // The edit box stays open unless keys ends in a newline. Tests that leave it out commit later,
    // by a click elsewhere or by typing the newline themselves.
    void retypeFirstWord(StringRef keys)
    {
        Click(At(*m_panel, firstWord().readingRect.Center()));
        Type(keys);
    }

    // Synthesizes block 0 afresh from its current state. Comparing two results only works because
    // equal requests are expected to give identical samples.
    List<float> speak() const
    {
        return GetApplication().SpeechController->Synthesize(block(0).CreateTtsRequest())->GetSamples();
    }

    // The edit must be predicted once, change the voice, and go again with one undo.
    void expectOneAudibleStep(const std::function<void()>& edit, const std::function<void()>& check)
    {
        // Voice and request number are taken before the edit. Equality with lastRequest + 1
        // catches a missing prediction as well as a doubled one.
        const List<float> voice = speak();
        const std::uint64_t lastRequest = block(0).PredictRequestId;
        edit();
        waitForPredictions();
        check();
        EXPECT_EQ(block(0).PredictRequestId, lastRequest + 1);
        EXPECT_TRUE(speak() != voice);

        undo();
        waitForPredictions();
        // Holds only if the undo history was empty on entry, so callers must not leave an earlier
        // step behind.
        EXPECT_FALSE(canUndo());
        EXPECT_TRUE(speak() == voice);
    }

    Ptr<TokenEditPanel> m_panel;
};

}

TEST_F(TokenEditPanelTest, AClickSetsAnAccent)
{
    show({"桜が咲きました"});
    // The first mora has to start low, or the click at HighY would change nothing and the voice
    // comparison would fail.
    ASSERT_EQ(GetSyllableAccent(block(0), mora(0)), Syllable::LowAccent);
    expectOneAudibleStep([&] { Click(atMora(0, HighY)); },
        [&] {
            EXPECT_EQ(GetSyllableAccent(block(0), mora(0)), Syllable::HighAccent);
            SaveScreenshot(*m_panel, "token-accent");
        });
}

TEST_F(TokenEditPanelTest, ADragPaintsTheIntonationOfEveryMoraThatItPasses)
{
    show({"桜が咲きました"}, QlnTokenEditMode::Intonation);
    // Five units above HighY is beyond the top of the scale, so the value is clamped to 3. Mora 1
    // is no end point of the drag and gets its value only from being passed.
    expectOneAudibleStep([&] { Drag(atMora(0, HighY - 5), atMora(2, HighY - 5)); },
        [&] {
            for (const int index : {0, 1, 2})
                EXPECT_NEAR(GetSyllableIntonation(block(0), mora(index)), 3, 0.001);
            SaveScreenshot(*m_panel, "token-intonation");
        });
}

TEST_F(TokenEditPanelTest, AnEndOfADurationBarCanBeDragged)
{
    show({"桜が咲きました"}, QlnTokenEditMode::Duration);
    // Starts at the centre of the cell, which lies between the two grips, so nothing may change
    // and no undo step may appear.
    Drag(atMora(1, BarY), atMora(1, BarY, 40));
    ASSERT_FALSE(canUndo()) << "the middle is no handle";
    // At ratio 1 the bar is 22.8 wide, which puts its left end 11.4 from the centre, and a press
    // at -12 catches it. Letting go at -40 is past the 24 units that mean double length, so the
    // ratio stops at 2, shown as +100%.
    expectOneAudibleStep([&] { Drag(atMora(1, BarY, -12), atMora(1, BarY, -40)); },
        [&] {
            EXPECT_EQ(GetSyllableDuration(block(0), mora(1)), 2);
            EXPECT_THAT(getTexts(m_panel->GetFigure()), IsSupersetOf({"±0%", "+100%"}));
            SaveScreenshot(*m_panel, "token-duration");
        });
}

TEST_F(TokenEditPanelTest, AReadingIsRetypedInKanaOnly)
{
    show({"桜が咲きました"});
    // The answer is queued before the keys are typed, because the message box opens while that
    // input is being handled.
    dialogs.AnswerMessageBox();
    retypeFirstWord("abc\n");
    ASSERT_EQ(dialogs.GetSeen().size(), 1u);
    EXPECT_EQ(dialogs.GetSeen()[0].text, "単語の読みはかなで入力してください");
    // The refused reading closes the edit box and leaves no undo step, which the one-step check
    // further down relies on.
    EXPECT_FALSE(Find("pronEditBox")->IsVisible());
    ASSERT_FALSE(canUndo());

    // The message box took the activation, so typing has to wait until the panel's window is
    // active again.
    WaitUntilActive(*m_panel->GetOwnerFrame());
    // Hiragana goes in and katakana comes out: うめ is shown as ウ and メ, while the word itself keeps
    // its spelling 桜.
    expectOneAudibleStep([&] { retypeFirstWord("うめ\n"); },
        [&] {
            EXPECT_THAT(getTexts(m_panel->GetFigure()), IsSupersetOf({"桜", "ウ", "メ"}));
        });
}

TEST_F(TokenEditPanelTest, AMoraThatTheEngineNeverHadTakesAnIntonation)
{
    show({"木"}, QlnTokenEditMode::Intonation);
    retypeFirstWord("じゅもく");
    Click(At(*m_panel, {5, 5}));
    waitForPredictions();
    // じゅ is a single mora, so the four kana of じゅもく make three syllables, and index 2 is the last
    // of them.
    ASSERT_EQ(firstWord().syllables.Count(), 3) << "a click elsewhere commits the reading";

    Click(atMora(2, LowY));
    EXPECT_EQ(block(0).GetSyllable(0, 2)->Intonation, -3);
    // A depth of 0 shows that the click closed the token edit that it had opened.
    EXPECT_EQ(editor->GetTokenEditDepth(), 0);
    waitForPredictions();
}

TEST_F(TokenEditPanelTest, EditsStayWithTheSpokenBlockThatTheyBeganOn)
{
    show({"朝", "桜が咲きました。とてもきれいなので、みんなで川の近くの公園まで見に行きました。"});
    // Starts playback just inside the second block and waits until the panel has switched to it,
    // since the panel follows the preview only as events are pumped.
    const auto playSecondBlock = [&] {
        editor->PlaySlide(project().Slides[0], block(1).StartTime + 0.01, slide().Duration);
        ASSERT_TRUE(PumpUntil([&] { return m_panel->GetTargetScript().get() == &block(1); }));
    };
    // The reference for the last check: block 0 must still have these tokens after both edits.
    const auto tokens = block(0).EditTokenList;

    playSecondBlock();
    MoveMouse(atMora(1, LowY));
    PressButton();
    // The preview ends while the button is still down. The gesture must go on in block 1 and
    // finish there, and only after the release does the panel show block 0 again.
    ASSERT_TRUE(PumpUntil([&] { return !editor->IsPreviewPlaying(); }));
    MoveMouse(atMora(0, HighY));
    ReleaseButton();
    EXPECT_EQ(block(1).GetSyllable(0, 0)->Accent, Syllable::HighAccent);
    EXPECT_EQ(m_panel->GetTargetScript().get(), &block(0));
    waitForPredictions();

    playSecondBlock();
    // No newline yet, so the edit box is still open when the preview stops. The newline typed
    // afterwards must commit to block 1, where the typing began.
    retypeFirstWord("うめ");
    editor->RequestPreviewStop();
    ASSERT_TRUE(PumpUntil([&] { return !editor->IsPreviewPlaying(); }));
    Type("\n");
    EXPECT_EQ(block(1).EditTokenList[0].GetReading(), "ウメ");
    EXPECT_EQ(block(0).EditTokenList, tokens);
}

TEST_F(TokenEditPanelTest, ResetsActOnThePressedWordOrOnAllInOneStep)
{
    show({"桜が"}, QlnTokenEditMode::Intonation);
    const auto offsets
        = [&] { return std::pair(block(0).GetSyllable(0, 0)->Intonation, block(0).GetSyllable(1, 0)->Intonation); };
    // With no intonation changed yet there is nothing to reset, so the action is disabled.
    EXPECT_FALSE(FindActionByName(m_panel->GetShortcutActions(), "ResetIntonation")->CanExecute());
    // 48 is the width of one cell, so the drag ends on the first mora of the second word and
    // paints both words.
    Drag(atMora(0, HighY), atMora(2, HighY, 48));
    const auto painted = offsets();

    // The drag was pressed on the first word, so this reset clears only that one and leaves the
    // second word's offset.
    RunNamedAction(*m_panel, "ResetIntonation");
    EXPECT_THAT(offsets(), Pair(0, Ne(0)));
    undo();
    RunNamedAction(*m_panel, "ResetIntonationAll");
    EXPECT_THAT(offsets(), Pair(0, 0));
    undo();
    // A single undo brings back both words, so resetting all of them was one step.
    EXPECT_EQ(offsets(), painted);

    editor->SetSyllableDuration(slide().Scripts[0], 1, 0, 2);
    RunNamedAction(*m_panel, "ResetDurationAll");
    EXPECT_EQ(block(0).GetSyllable(1, 0)->GetVowelDuration(), 1);
    editor->SetTokenPron(slide().Scripts[0], 0, "ウメ");
    RunNamedAction(*m_panel, "ResetPronAll");
    EXPECT_EQ(block(0).EditTokenList[0].GetReading(), "サクラ");
}

TEST_F(TokenEditPanelTest, FollowsTheCaretAndExplainsLinesWithoutSpeech)
{
    show({"[クリック]", "", "とてもきれいなので、みんなで川の近くの公園まで見に行きました"});
    EXPECT_THAT(getTexts(m_panel->GetFigure()), ElementsAre(HasSubstr("スライドのクリック操作を表します。")));
    slide().SetCaret({0, 1});
    EXPECT_THAT(getTexts(m_panel->GetFigure()), ElementsAre(HasSubstr("空行の場合は、0.5秒待ちます。")));
    EXPECT_EQ(m_panel->GetContentWidth(), 0);

    slide().SetCaret({29, 2});
    // wordRect is relative to the panel's content. Adding the panel's position, which scrolling
    // moves, gives the place in the 600 wide viewport, where the last word must keep 20 units from
    // either side.
    const RectF lastWord = m_panel->GetTokenRow().GetTokens().back().wordRect.Translated(m_panel->GetPosition());
    EXPECT_GE(lastWord.x, 20);
    EXPECT_LE(lastWord.Right(), 600 - 20);
    EXPECT_EQ(m_panel->GetParent()->GetSize(), (SizeF{600, 178})) << "only a horizontal scroll bar takes room";

    // The empty line becomes a spoken one, so the explanation must give way to the word and its
    // three morae. The matcher allows no further text.
    editor->InsertScriptText(project().Slides[0], {0, 1}, "桜", {1, 1});
    waitForPredictions();
    EXPECT_THAT(getTexts(m_panel->GetFigure()), UnorderedElementsAre("桜", "サ", "ク", "ラ"));
}

TEST_F(TokenEditPanelTest, SaysWhenTheSpeechProgramCouldNotStart)
{
    // The failing program must be in place before StartSpeech, which then throws. The panel is
    // still created and shows the failure instead of words.
    Testing::InstallSpeechProgram("exit 1");
    EXPECT_ANY_THROW(StartSpeech());
    OpenProject({{{"桜"}}});
    m_panel = showPanel<TokenEditPanel>({800, 200});
    EXPECT_THAT(getTexts(m_panel->GetFigure()), ElementsAre(StartsWith("KANTELOの起動に失敗しました。")));
}

TEST_F(TokenEditPanelTest, TheModeButtonsToggleTheProjectsModeOnSpokenLines)
{
    OpenProject({{{"桜", "[クリック]"}}});
    showPanel<TokenModePanel>({62, 188});
    // Clicking the button of the active mode switches to None, so the second click is needed to
    // get the accent mode back before the change to duration.
    click("accentButton");
    EXPECT_EQ(project().TokenEdit, QlnTokenEditMode::None);
    click("accentButton");
    click("durationButton");
    EXPECT_EQ(project().TokenEdit, QlnTokenEditMode::Duration);
    EXPECT_FALSE(Find<Button>("accentButton")->IsToggled());
    click("playButton");

    slide().SetCaret({0, 1});
    // The caret is now on a click line, so this click must not switch the mode off. The two clicks
    // on playButton give one command in total.
    click("durationButton");
    click("playButton");
    EXPECT_TRUE(Find<Button>("durationButton")->IsToggled());
    EXPECT_THAT(m_commands, ElementsAre("Play"));
}
