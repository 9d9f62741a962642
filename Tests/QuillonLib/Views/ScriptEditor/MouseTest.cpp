/*
 * Drives the script editor with clicks, drags and held buttons at screen points, then reads the
 * result from the slide's caret, selection and scripts. Points come from the fixture's PointOf and
 * PointInLine, which ask the view for its present layout, so they have to be worked out after any
 * scrolling or change of lines. Several edits run through ExpectOneStep, which also undoes and
 * redoes them. Input whose effect comes later, such as scrolling under a held button or a drop, is
 * awaited with PumpUntil.
 */
#include "QuillonLib/Views/SoundLibrary/AudioItemSelectBox.h"
#include "QuillonLib/Views/SoundLibrary/SeSettingPopup.h"
#include "Tests/QuillonLib/Views/ScriptEditor/ScriptEditorTest.h"
#include "Tests/Support/Gui/Box.h"
#include "Tests/Support/Speech/SpeechTest.h"

namespace Testing {
namespace {

using ScriptMouse = ScriptEditorTest;

constexpr float HandleX = 30;
constexpr float MuteIconX = 62;
constexpr float SelectorX = 140;
constexpr float SeIconX = 240;

TEST_F(ScriptMouse, ClicksPlaceTheCaretAndDragsSelect)
{
    Open({"あいうえお", "かきくけこ", "さ"});
    Click(PointOf({2, 1}));
    EXPECT_EQ(slide->GetCaret(), (Vector2I{2, 1}));
    Click(PointOf({2, 1}) + Vector2I{9, -12});
    EXPECT_EQ(slide->GetCaret(), (Vector2I{3, 1}));
    Click(At(*view, {600, 450}));
    EXPECT_EQ(slide->GetCaret(), (Vector2I{1, 2}));

    Drag(PointOf({4, 1}), PointOf({1, 0}));
    EXPECT_EQ(std::pair(slide->SelectStart, slide->SelectEnd), std::pair(Vector2I{1, 0}, Vector2I{4, 1}));
    Click(PointOf({0, 2}), MouseButton::Right);
    EXPECT_EQ(slide->GetCaret(), (Vector2I{0, 2}));
    EXPECT_TRUE(slide->HasSelection());

    HoldKey("Shift", true);
    // The right click moved the caret to {0, 2} but left the selection alone, so Shift extends
    // from {4, 1}, where the drag began, and not from that caret.
    Click(PointOf({1, 2}));
    HoldKey("Shift", false);
    EXPECT_EQ(std::pair(slide->SelectStart, slide->SelectEnd), std::pair(Vector2I{4, 1}, Vector2I{1, 2}));
}

TEST_F(ScriptMouse, ShiftClickOnAnotherSlideSelectsFromThatSlidesCaret)
{
    OpenSlides({{{"あ", "い", "うえお"}}, {{"かきく"}}});
    Click(PointOf({3, 2}));
    // The caret left at {3, 2} on the first slide has no place in this one-line slide; the
    // selection has to start at this slide's own caret, {0, 0}.
    slide = editor->GetProject()->Slides[1];
    view->SetTargetSlide(slide);

    HoldKey("Shift", true);
    Click(PointOf({2, 0}));
    HoldKey("Shift", false);
    EXPECT_EQ(std::pair(slide->SelectStart, slide->SelectEnd), std::pair(Vector2I{0, 0}, Vector2I{2, 0}));
}

TEST_F(ScriptMouse, HoldingBelowTheViewKeepsScrollingAndSelecting)
{
    Open(Lines(40, "行"));
    MoveMouse(PointOf({0, 0}));
    PressButton();
    MoveMouse(At(*view, {400, 530}));
    EXPECT_TRUE(PumpUntil([&] { return slide->SelectEnd == Vector2I{1, 39}; }));
    ReleaseButton();
    EXPECT_LE(view->GetLineRect(39).Bottom(), view->GetHeight());
}

TEST_F(ScriptMouse, HoldingADraggedLineBelowTheViewScrollsToTheEnd)
{
    Open(Lines(30, "行"));
    const ScriptPtr dragged = slide->Scripts.front();
    MoveMouse(PointInLine(0, HandleX));
    PressButton();
    MoveMouse(At(*view, {HandleX, 530}));
    EXPECT_TRUE(PumpUntil([&] { return view->GetLineRect(29).Center().y < 530; }));
    ReleaseButton();
    EXPECT_EQ(slide->Scripts.back(), dragged);
}

TEST_F(ScriptMouse, DraggedLinesKeepEverything)
{
    Open({"a", "b", "", "d", "e"});
    slide->Scripts[1]->SE->SetAudioItem("%SE_LIB%/missing.wav");
    slide->Scripts[2]->SetNarratorName("Own");
    const QlnScriptList blocks = slide->Scripts;
    const auto dragTo = [&](int line, float y) {
        Drag(PointInLine(slide->GetCaret().y, HandleX), At(*view, {HandleX, view->GetLineRect(line).y + y}));
    };

    Select({0, 1}, {0, 2});
    ExpectOneStep([&] { dragTo(2, 5); }, {"a", "b", "", "d", "e"});
    EXPECT_FALSE(editor->GetCommandManager().CanUndo());
    ExpectOneStep([&] { dragTo(4, 30); }, {"a", "d", "e", "b", ""});
    EXPECT_EQ(std::pair(slide->SelectStart, slide->SelectEnd), std::pair(Vector2I{0, 3}, Vector2I{0, 4}));
    ExpectOneStep([&] { dragTo(0, 5); }, {"b", "", "a", "d", "e"});
    EXPECT_EQ(slide->Scripts, (QlnScriptList{blocks[1], blocks[2], blocks[0], blocks[3], blocks[4]}));
    EXPECT_EQ(slide->Scripts[0]->SE->AudioItem, "%SE_LIB%/missing.wav");
    EXPECT_EQ(slide->Scripts[1]->NarratorName, "Own");
}

TEST_F(ScriptMouse, LinesDropBetweenTheLinesAndNotOnTheLastBottomEdge)
{
    // At full scale the lines lie on whole pixels.
    GetApplication().GetPreferences().SetEditorFontSize(14);
    Open({"a", "b", "c"});
    const RectF first = view->GetLineRect(0);
    const RectF last = view->GetLineRect(2);
    ASSERT_FLOAT_EQ(view->GetLineRect(1).y, first.Bottom());
    // A line's upper half gives its own index and its middle the next one, so with three lines the
    // places run from 0 to 3. The exact bottom of the last line gives -1, for no drop, while a
    // quarter pixel to either side gives 3.
    const std::pair<float, int> cases[]{
        {first.y - 1, 0},
        {first.y, 0},
        {first.Center().y - 0.25f, 0},
        {first.Center().y, 1},
        {first.Bottom(), 1},
        {last.Bottom() - 0.25f, 3},
        {last.Bottom(), -1},
        {last.Bottom() + 0.25f, 3},
    };
    for (const auto& [y, index] : cases)
        EXPECT_EQ(view->getDropLineIndex(y), index) << y;

    // Released through the mouse, a pixel apart.
    const float edge = last.Bottom();
    ASSERT_EQ(edge, std::round(edge)) << "a mouse reaches whole pixels only";
    const std::pair<float, Lines> releases[]{
        {edge - 1, {"b", "c", "a"}},
        {edge, {"a", "b", "c"}},
        {edge + 1, {"b", "c", "a"}},
    };
    for (const auto& [y, lines] : releases) {
        Select({0, 0}, {0, 0});
        ExpectOneStep([&] { Drag(PointInLine(0, HandleX), At(*view, {HandleX, y})); }, lines);
        // ExpectOneStep ends with the move redone, so each round takes it back to start from a, b,
        // c again. The drop on the edge leaves nothing to undo.
        while (editor->GetCommandManager().CanUndo())
            editor->GetCommandManager().Undo();
    }
}

TEST_F(ScriptMouse, RemoveButtonTakesTheActiveLinesAndLeavesOne)
{
    Open({"a", "b", "c"});
    Select({1, 1}, {0, 2});
    ExpectOneStep([&] { Click(*Find("removeButton")); }, {"a"});
    ExpectOneStep([&] { Click(*Find("removeButton")); }, {""});
}

TEST_F(ScriptMouse, MuteIconActsOnAllActiveLinesAndOnlyUnmutesOthers)
{
    Open({"a", "b", "c"});
    const auto getMutes = [&] {
        return std::array{slide->Scripts[0]->Mute, slide->Scripts[1]->Mute, slide->Scripts[2]->Mute};
    };
    Select({0, 0}, {1, 1});
    Click(PointInLine(2, MuteIconX));
    Click(PointInLine(0, MuteIconX));
    EXPECT_EQ(getMutes(), (std::array{true, true, false}));
    Select({0, 2}, {0, 2});
    Click(PointInLine(1, MuteIconX));
    EXPECT_EQ(getMutes(), (std::array{true, false, false}));
}

TEST_F(ScriptMouse, NarratorChoiceGoesToAllActiveLinesOrOnlyToItsOwn)
{
    StartSpeech();
    Open({"a", "b", "c"});
    const auto chooseOn = [&](int line) {
        // Every script first gets the name "Gone", so those that carry the first narrator
        // afterwards are the ones this choice reached.
        for (const ScriptPtr& script : slide->Scripts)
            editor->ChangeScriptNarrator(slide, slide->Scripts.IndexOf(script), "Gone");
        Click(PointInLine(line, SelectorX));
        Click(At(*Find("narratorSelector:Popup"), {60, 14}));
        const String first = editor->Narrators().front().Name;
        std::string chosen;
        for (const ScriptPtr& script : slide->Scripts)
            chosen += script->NarratorName == first ? script->Text : "";
        return chosen;
    };

    Select({0, 0}, {1, 1});
    EXPECT_EQ(chooseOn(2), "c");
    EXPECT_EQ(chooseOn(1), "ab");
    editor->GetCommandManager().Undo();
    EXPECT_EQ(slide->Scripts[0]->NarratorName, "Gone");
    EXPECT_EQ(slide->Scripts[1]->NarratorName, "Gone");
}

TEST_F(ScriptMouse, SoundDraggedFromThePickerLandsOnALineAndOpensItsPopup)
{
    const String key = AddEffect("bell.wav");
    Open({"a", "b"});
    const auto picker = panel->AddNewChild<AudioItemSelectBox>("picker", false);
    picker->SetBounds({700, 0, 200, 300});
    picker->UpdateLibraryItems();
    picker->SelectItem(editor->FindSeItem(key));

    Drag(At(*picker->GetListBox(), picker->GetListBox()->GetRow(0).rect.Center()), PointInLine(1, 400));
    ASSERT_TRUE(PumpUntil([&] { return slide->Scripts[1]->SE->AudioItem == key; }));
    EXPECT_EQ(slide->GetCaret(), (Vector2I{0, 1}));

    Click(PointInLine(0, SeIconX));
    EXPECT_FALSE(GetPopup());
    Click(PointInLine(1, SeIconX));
    ASSERT_TRUE(GetPopup<SeSettingPopup>());
    GetPopup()->Close();
    PressKeys("Ctrl+Z");
    EXPECT_EQ(slide->Scripts[1]->SE->AudioItem, "");
}

TEST_F(ScriptMouse, DropsThatNameNoSoundAreIgnored)
{
    AddEffect("bell.wav");
    Open({"a"});
    String payload;
    const auto source = panel->AddNewChild<Box>("source", RectF{750, 50, 100, 100});
    source->MouseMove += [&](const MouseEventArg& event) {
        if (!event.left)
            return;
        const auto data = source->CreateDropData();
        data->format = GetApplication().AudioItemClipboardFormat;
        data->SetData(payload.data(), std::ssize(payload));
        source->DoDragDrop({data}, DropEffect::Copy);
    };
    int drops = 0;
    view->Drop += [&](DropEventArg&) { ++drops; };

    for (const char* text : {"not json", "[1]", R"({"pathString":3})", R"({"pathString":"%SE_LIB%/other.wav"})"}) {
        payload = text;
        Drag(CenterOf(*source), PointInLine(0, 400));
        // Waits for exactly one drop a round. Without it the final check could pass because no
        // payload ever reached the view.
        ASSERT_TRUE(PumpUntil([&] { return std::exchange(drops, 0) == 1; }));
    }
    EXPECT_FALSE(editor->GetCommandManager().CanUndo());
}

}
}
