/*
 * Checks what the script editor draws and reports: background pixels, warning texts, the narrator
 * selector, scrolling and font size. A test opens lines through the fixture, changes them through
 * the editor or by typing, and reads the view back. Warnings are read after
 * RefreshCurrentSlideBlocks, and whatever depends on playback or prediction is awaited with
 * PumpUntil.
 */
#include "Ostrel/Speech/KanteloExceptions.h"
#include "Ostrel/Speech/Link/Protocol.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "QuillonLib/Views/ScriptEditor/EditorFontSizePanel.h"
#include "Tests/QuillonLib/Views/ScriptEditor/ScriptEditorTest.h"
#include "Tests/Support/Speech/SpeechTest.h"
#include "ZorlinGUI/Controls/Slider.h"

namespace Testing {
namespace {

// Adds pixel sampling to the shared fixture. Positions are {character, line}, both counted from 0.
class ScriptAppearance : public ScriptEditorTest {
protected:
    // The colour behind a character, at the top of its cell where there is no ink.
    Pixel GetBackground(Vector2I position)
    {
        return GetPixel(*view, view->GetTextOrigin() + view->GetLines().GetCaretPoint(position) + Vector2{2, 2});
    }
};

TEST_F(ScriptAppearance, ShowsEveryKindOfLineWithSearchHitsAndTheClickWarning)
{
    StartSpeech();
    const String bell = AddEffect("bell.wav");
    Open({"[1.5秒]", "今日は音声の話です。この行はとても長いので、右端で折り返して次の段に続きます。", "[クリック]",
        "音声を消した行", "効果音の無い行", "", "選択された", "二つの行"});
    for (int line = 0; line < slide->Scripts.Count(); ++line)
        editor->ChangeScriptNarrator(slide, line, line == 4 ? "Gone" : FallbackNarrator);
    editor->SetScriptSe(slide->Scripts[1], editor->FindSeItem(bell));
    slide->Scripts[4]->SE->SetAudioItem("%SE_LIB%/missing.wav");
    editor->SetScriptMute(slide->Scripts[3], true);
    editor->UpdateTextSearchCondition({"音声"});
    editor->RefreshCurrentSlideBlocks();

    slide->SetCaret({4, 1});
    EXPECT_EQ(GetBackground({3, 1}), GetQuillonGUIStyle()->ScriptMarkColor.ToPixel());
    EXPECT_EQ(GetBackground({1, 3}), GetQuillonGUIStyle()->ScriptHighlightColor.ToPixel());
    EXPECT_EQ(view->GetWarningText(), "クリック数が多すぎます。[クリック] を削除してください。");

    Select({2, 6}, {2, 7});
    EXPECT_NE(GetBackground({2, 6}), GetBackground({1, 6}));
    EXPECT_EQ(GetBackground({5, 6}), GetBackground({2, 6})) << "the line break is selected";
    EXPECT_EQ(GetBackground({2, 7}), GetBackground({1, 6}));
    SaveScreenshot(*view, "script-lines");

    editor->RemoveScriptLine(slide, 2, {0, 4});
    slide->SetSelectRange({}, {});
    editor->RefreshCurrentSlideBlocks();
    EXPECT_EQ(view->GetWarningText(), "");
    SaveScreenshot(*view, "script-placeholder");
}

// Where the text is typed, the block that grows past what the speech program reads says so, by its line.
TEST_F(ScriptAppearance, ABlockTypedPastWhatSpeechTakesIsWarnedOf)
{
    // Each あ is 3 bytes in UTF-8, so the limit divided by 3 gives the longest text that still
    // fits, and one more character goes over it.
    std::string kana;
    for (std::size_t character = 0; character < Ostrel::Kantelo::MaxTextBytes / 3; ++character)
        kana += "あ";
    Open({"[1秒]", kana});
    editor->RefreshCurrentSlideBlocks();
    EXPECT_EQ(view->GetWarningText(), "");

    slide->SetCaret({0, 1});
    Type("あ");
    editor->RefreshCurrentSlideBlocks();
    // The text is on index 1 and the message counts lines from 1, hence 2行目.
    EXPECT_EQ(view->GetWarningText(), String("2行目: ") + Ostrel::Kantelo::KanteloTooLongException::TextTooLong);
    SaveScreenshot(*view, "script-too-long");
    PressKeys("BackSpace");
    editor->RefreshCurrentSlideBlocks();
    EXPECT_EQ(view->GetWarningText(), "");
}

TEST_F(ScriptAppearance, FollowsTheTargetSlideOnly)
{
    StartSpeech();
    OpenSlides({{{"同じ"}}, {{"同じ"}}, {{"[クリック]", "同じ", "別"}}});
    const QlnSlideList& slides = editor->GetProject()->Slides;
    // A narrator that is not installed shows as an empty name, which tells slide 0 apart from
    // slide 1 although their text is the same.
    editor->ChangeScriptNarrator(slides[0], 0, "Gone");
    editor->ChangeScriptNarrator(slides[1], 0, FallbackNarrator);
    EXPECT_EQ(Find<NarratorSelector>("narratorSelector")->GetNarrator().Name, "");

    view->SetTargetSlide(slides[1]);
    EXPECT_EQ(Find<NarratorSelector>("narratorSelector")->GetNarrator().Name, FallbackNarrator);
    // Changes a slide that is not the target. The view must ignore it, and the typing after it
    // must go to slide 1.
    editor->InsertScriptNewLine(slides[0], 0, {});
    Type("x");
    ExpectLines({"x同じ"});

    view->SetTargetSlide(slides[2]);
    ExpectLines({"[クリック]", "同じ", "別"});
    // Without a target slide, clicks, typing and arrow keys must do nothing, and the view has no
    // lines.
    view->SetTargetSlide(nullptr);
    Click(*view);
    Type("x\n");
    PressKeys("Down");
    EXPECT_EQ(view->GetLines().Count(), 0);
}

TEST_F(ScriptAppearance, PreviewScrollsToThePlayingLineAndBackToTheCaret)
{
    StartSpeech();
    Lines lines(30, "[0.1秒]");
    lines.push_back("今日は音声の話をしてから、しばらくお待ちいただきます。");
    lines.push_back("[60秒]");
    Open(lines);
    ASSERT_TRUE(PumpUntil([&] { return editor->IsPredictionComplete(); }));
    const auto isInView = [&](int line) { return view->GetClientRect().Contains(view->GetLineRect(line).Center()); };
    // Sampled before playback at the same x as the later check, so a difference there comes from
    // the marking of the playing line.
    const Pixel plain = GetPixel(*view, {100, 300});

    editor->PlaySlide(slide, slide->Scripts[30]->StartTime + 1, slide->Duration);
    ASSERT_TRUE(PumpUntil([&] { return isInView(30); }));
    SaveScreenshot(*view, "script-preview");
    ASSERT_TRUE(PumpUntil([&] { return editor->GetScriptAtPreviewTime(slide) == 31; }));
    EXPECT_NE(GetPixel(*view, {100, view->GetLineRect(31).Center().y}), plain);

    editor->RequestPreviewStop();
    EXPECT_TRUE(PumpUntil([&] { return isInView(0); }));
}

TEST_F(ScriptAppearance, FontSizePopupChangesTheSettingAndTheLines)
{
    Open({"文字"});
    // A copy, because the line is laid out again when the font size changes.
    const RectF before = view->GetLines().GetLine(0).GetBounds();
    view->ShowFontSizePanel(view.Get(), {300, 200});
    Settle();
    const auto slider = Find<Slider>("sizeSlider");
    EXPECT_EQ(slider->GetValue(), 11);

    // Dragging the knob to the right end selects the largest size, 32. Widths must grow by about
    // 32 / 11 = 2.9, while for the height only growth is required.
    Drag(At(*slider, slider->GetKnobRect().Center()), At(*slider, {slider->GetWidth() - 1, 10}));
    SaveScreenshot(*view, "script-font-size");
    EXPECT_EQ(GetApplication().GetPreferences().GetEditorFontSize(), 32);
    const RectF after = view->GetLines().GetLine(0).GetBounds();
    EXPECT_NEAR(after.width / before.width, 32.0 / 11, 0.1);
    EXPECT_GT(after.height, before.height);
}

}
}
