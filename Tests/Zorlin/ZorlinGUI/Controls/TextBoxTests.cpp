/*
 * Drives a TextBox in two ways: in a shown window with simulated mouse and key input, or by
 * calling its input handlers directly on a box that has no window. The first way covers focus,
 * menus, the clipboard and scrolling. The second keeps the message loop out, so that time passing
 * cannot split undo steps. Helpers undo and redo through the public handlers and tell from the
 * change event whether anything happened. The fixture holds one box at a time, which each test
 * creates before it uses a helper.
 */
#include "ZorlinGUI/Controls/TextBox.h"

#include "Tests/Support/Gui/GuiTest.h"
#include "ZorlinCore/Graphics/BitmapLock.h"
#include "ZorlinGUI/Controls/TextEntry.h"
#include "ZorlinGUI/Native/Clipboard.h"
#include "ZorlinGUI/Native/VirtualKey.h"
#include "ZorlinGUI/Skin/Figures.h"
#include "ZorlinGUI/Skin/SkinElements.h"

#include <random>

namespace {

using namespace Zorlin;
using namespace Zorlin::GUI;

class TextBoxTest : public Testing::GuiTest {
protected:
    // The click at the end gives the box the focus, without which later key presses would not
    // reach it.
    void open(bool multiLine, bool readOnly = false, SizeF size = {200, 100})
    {
        const auto content = MakePtr<Widget>();
        box = content->AddNewChild<TextBox>("box", multiLine, readOnly);
        box->SetBounds({20, 20, size.width, size.height});
        ShowInWindow(content);
        Click(*box);
    }

    // Pixels inside the box's border and left of the column that differ from its blank right end.
    int countInkBefore(float column)
    {
        constexpr int Border = 4;
        const auto picture = Capture(*box);
        const SizeI size = picture->GetSize();
        // The blank colour is sampled at the right end at half height, so the text must not reach
        // that far.
        const Pixel blank = GetPixel(*box, {box->GetClientRect().width - Border, box->GetClientRect().height / 2});
        const BitmapReadLock lock(*picture);
        int ink = 0;
        for (int y = Border; y < size.height - Border; ++y) {
            for (int x = Border; x < std::min(static_cast<int>(column), size.width - Border); ++x)
                ink += lock.Pixels()[y * size.width + x] != blank;
        }
        return ink;
    }

    // These two bypass the window, so that no blink can fall between them.
    void input(StringRef text)
    {
        InputTextEventArg event{text};
        box->InputText(event);
    }

    void key(int code, bool shift = false)
    {
        KeyEventArg event{.key = code, .shift = shift};
        box->OnKeyDown(event);
    }

    /// False when there was nothing to undo or redo.
    bool step(void (Widget::*operation)(HandleEventArg&))
    {
        bool changed = false;
        // Declared after the flag that its handler writes to, so it is destroyed before the flag
        // is.
        const auto subscription = box->TextChanged.Subscribe([&] { changed = true; });
        HandleEventArg event;
        (*box.*operation)(event);
        return changed;
    }

    bool undo() { return step(&Widget::OnUndo); }
    bool redo() { return step(&Widget::OnRedo); }

    Ptr<TextBox> box;
};

TEST_F(TextBoxTest, SetTextSplitsOrJoinsLines)
{
    // Each case holds the input, the multi-line result and the single-line result. One trailing
    // break is dropped even in a multi-line box, while the empty line within "a\n\nb" stays. A
    // single-line box loses every break.
    const std::array<const char*, 3> cases[]
        = {{"a\n\nb", "a\n\nb", "ab"}, {"abc\n", "abc", "abc"}, {"x\r\ny\r\n", "x\ny", "xy"}, {"", "", ""}};
    for (const auto& [text, asLines, asOneLine] : cases) {
        for (const bool multiLine : {true, false}) {
            box = MakePtr<TextBox>(multiLine);
            // Typing and selecting first gives SetText a caret, a selection and an undo step to
            // clear; on a new box the checks below would pass without it doing so.
            input("a longer text");
            box->SelectAll();
            box->SetText(text);
            EXPECT_EQ(box->GetText(), multiLine ? asLines : asOneLine);
            EXPECT_EQ(box->GetCaret(), TextPosition{});
            EXPECT_FALSE(box->IsRangeSelected());
            EXPECT_FALSE(undo());
        }
    }
}

TEST_F(TextBoxTest, TypingSelectingAndTheClipboard)
{
    open(true);
    Type("hello\nhelps");
    // Back removes the "s" of "helps", which shows that Tab has put nothing into the text.
    PressKeys("Tab");
    PressKeys("Back");
    EXPECT_EQ(box->GetText(), "hello\nhelp");

    // The caret goes from {1, 4} to {1, 3}, and Shift+Up extends the selection to {0, 3}. Cutting
    // "lo\nhel" joins the remaining "hel" and "p" to "help".
    PressKeys("Left");
    PressKeys("Shift+Up");
    PressKeys("Ctrl+X");
    EXPECT_EQ(Clipboard::GetText(), "lo\nhel");
    EXPECT_EQ(box->GetText(), "help");

    // Pasting turns "\r\n" into "\n" but keeps the trailing break, unlike SetText, so the caret
    // ends at the start of a third line.
    Clipboard::SetText("a\r\nb\n");
    PressKeys("Ctrl+A");
    PressKeys("Ctrl+V");
    EXPECT_EQ(box->GetText(), "a\nb\n");
    EXPECT_EQ(box->GetCaret(), (TextPosition{2, 0}));

    // Undo brings back the replaced text together with its selection.
    PressKeys("Ctrl+Z");
    EXPECT_EQ(box->GetSelectedText(), "help");
}

TEST_F(TextBoxTest, InputMethodComposesAtTheCaretAndCommits)
{
    UseJapaneseInputMethod();
    open(false, false, {200, 32});
    box->SetPlaceholder("hint");
    const auto& placeholder = *FindSkinElem<TextBoxSkinElem>(*box)->placeholder;
    EXPECT_TRUE(placeholder.IsVisible());

    Type("nihongo ");
    // The caret moves with the composition while GetText stays empty, because composed text joins
    // the box's text only when it is committed. The placeholder has to go as soon as composing
    // begins.
    ASSERT_TRUE(PumpUntil([&] { return box->GetCaretPoint().x > 0; }));
    EXPECT_EQ(box->GetText(), "");
    EXPECT_FALSE(placeholder.IsVisible());
    SaveScreenshot(*box, "text-box-composition");
    // Stopping 2 pixels short of the caret keeps the caret itself out of the count.
    EXPECT_GT(countInkBefore(box->GetCaretPoint().x - 2), 40) << "the composition is not drawn";

    int enters = 0;
    box->EnterPressed += [&] { ++enters; };
    // This Enter belongs to the input method: it commits the composition and must not be reported
    // as EnterPressed.
    Type("\n");
    EXPECT_TRUE(PumpUntil([&] { return box->GetText() == "日本語"; }));
    EXPECT_EQ(enters, 0);
}

TEST_F(TextBoxTest, SingleLineBoxFollowsTheCaretAndReportsEnter)
{
    open(false, false, {80, 32});
    int enters = 0;
    box->EnterPressed += [&] { ++enters; };
    Clipboard::SetText("0123456789\n0123456789");
    PressKeys("Ctrl+V");
    PressKeys("Enter");
    EXPECT_EQ(box->GetText(), "01234567890123456789");
    EXPECT_EQ(enters, 1);
    // Twenty digits are wider than the box, so the view has scrolled to the caret: the right edge
    // maps to column 20 and the left edge to a column beyond 8.
    EXPECT_EQ(box->PointToCaret({75, 16}).column, 20);
    EXPECT_GT(box->PointToCaret({5, 16}).column, 8);

    box->SetClearButtonVisible(true);
    Click(*box->GetClearButton());
    EXPECT_EQ(box->GetText(), "");
    EXPECT_TRUE(box->IsFocused());
}

TEST_F(TextBoxTest, ReadOnlyBoxOnlyCopies)
{
    open(true, true);
    box->SetText("terms");
    Clipboard::SetText("other");
    // The editing keys come both before and after Ctrl+A, to try them without and with a
    // selection. Ctrl+X at the end replaces "other" on the clipboard but leaves the text alone.
    for (const char* chord : {"Del", "Ctrl+V", "x", "Enter", "Ctrl+A", "Back", "Del", "Ctrl+X"})
        PressKeys(chord);
    EXPECT_EQ(box->GetText(), "terms");
    EXPECT_EQ(Clipboard::GetText(), "terms");

    Click(*box, Testing::MouseButton::Right);
    for (const char* name : {"Undo", "Cut", "Paste", "Delete"})
        EXPECT_FALSE(Find(name)->IsEnable()) << name;
    EXPECT_TRUE(Find("Copy")->IsEnable());
}

TEST_F(TextBoxTest, ContextMenuActsOnTheBox)
{
    open(false);
    box->SetText("abc");
    const auto choose = [&](StringRef name) {
        Click(*box, Testing::MouseButton::Right);
        Click(*Find(name));
    };
    choose("SelectAll");
    choose("Cut");
    EXPECT_EQ(box->GetText(), "");
    choose("Undo");
    EXPECT_EQ(box->GetText(), "abc");
    // Cut has left "abc" on the clipboard, so Paste can restore it after Delete. The typed "d"
    // then lands behind it only if the box has the focus again.
    choose("Delete");
    choose("Paste");
    Type("d");
    EXPECT_EQ(box->GetText(), "abcd");
}

TEST_F(TextBoxTest, DraggingBelowTheBoxScrollsAndSelects)
{
    open(true);
    box->SetText(String::Join(List<String>(30, "line"), "\n"));
    MoveMouse(At(*box, {2, 2}));
    PressButton();
    // The pointer rests 30 below the 100 high box. No further move follows, so the scrolling has
    // to go on by itself until all 30 lines are selected.
    MoveMouse(At(*box, {150, 130}));
    EXPECT_TRUE(PumpUntil([&] { return box->GetSelectedText() == box->GetText(); }));
    ReleaseButton();

    // The wheel goes on from where the caret has scrolled to.
    const int topLine = box->PointToCaret({10, 10}).line;
    TurnWheel(CenterOf(*box), 4);
    EXPECT_EQ(box->PointToCaret({10, 10}).line, topLine - 2);
}

TEST_F(TextBoxTest, ArrowsWalkThroughWrappedRows)
{
    box = MakePtr<TextBox>(true);
    box->SetSize({100, 200});
    // Four of these letters fit in a row, so the first line wraps into rows starting at columns 0,
    // 4 and 8, and the second line is the fourth row.
    box->SetText("ああああああああああ\nい");
    const float lineHeight = GetEditLineHeight(box->GetFont());
    key(VirtualKey::Right);
    // From column 1, Down keeps the horizontal place: 1, 5, 9, then {1, 1}. On the last row it
    // changes nothing.
    for (const TextPosition expected : {TextPosition{0, 5}, {0, 9}, {1, 1}, {1, 1}}) {
        key(VirtualKey::Down);
        EXPECT_EQ(box->GetCaret(), expected);
    }
    EXPECT_EQ(box->GetCaretPoint().y, 3 * lineHeight);
    // The first Left reaches {1, 0}, the second crosses the break to the end of the line before.
    key(VirtualKey::Left);
    key(VirtualKey::Left);
    EXPECT_EQ(box->GetCaret(), (TextPosition{0, 10}));

    EXPECT_EQ(box->PointToCaret({95, 10}), (TextPosition{0, 4})) << "right of a row is its end";
    EXPECT_EQ(box->PointToCaret({20, -50}), (TextPosition{0, 1})) << "above the text is its first row";
}

TEST_F(TextBoxTest, CombiningMarkJoinsItsLetterAndUndoesApart)
{
    box = MakePtr<TextBox>();
    box->SetText("か");
    // SetText leaves the caret at the start, and the mark has to follow its letter.
    key(VirtualKey::Right);
    input("\u3099");
    EXPECT_EQ(box->GetText(), "か\u3099");
    // The text holds two code points, but the caret counts them as one column.
    EXPECT_EQ(box->GetCaret().column, 1);
    undo();
    EXPECT_EQ(box->GetText(), "か");
}

TEST_F(TextBoxTest, BlinkEndsAnUndoStep)
{
    box = MakePtr<TextBox>();
    input("ab");
    bool hasBlinked = false;
    // Waiting for two blink times makes sure that a blink falls between the inputs, which then
    // undo one by one.
    UITimer::SetTimer([&](UITimer&) { hasBlinked = true; }, 2 * GetCaretBlinkTime());
    ASSERT_TRUE(PumpUntil([&] { return hasBlinked; }));
    input("cd");
    undo();
    EXPECT_EQ(box->GetText(), "ab");
    undo();
    EXPECT_EQ(box->GetText(), "");
}

TEST_F(TextBoxTest, RandomEditsUndoToTheFirstTextAndRedoToTheLast)
{
    const char* const typed[] = {"a", "語", "\u3099", "\r", "\b", "\b"};
    const int keys[] = {VirtualKey::Left, VirtualKey::Right, VirtualKey::Up, VirtualKey::Down, VirtualKey::Delete};
    Clipboard::SetText("one\n\ntwo");
    for (unsigned seed = 0; seed < 40; ++seed) {
        SCOPED_TRACE(seed);
        // Seeding with the loop counter makes a failing run repeatable, and the trace names the
        // seed.
        std::mt19937 random(seed);
        // The remainder by 4 leaves out Delete, the fifth key, so this moves or selects but does
        // not edit.
        const auto moveCaret = [&] { key(keys[random() % 4], random() % 2); };
        box = MakePtr<TextBox>(true);
        box->SetText("first line, long enough to wrap\nsecond\n\nlast");
        const String first = box->GetText();

        for (int edit = 0; edit < 200; ++edit) {
            PasteEventArg paste;
            // Out of 20 choices, 0 to 7 type, 8 to 16 press a key, 17 pastes, and 18 and 19 undo.
            if (const auto choice = random() % 20; choice < 8)
                input(typed[random() % std::size(typed)]);
            else if (choice < 17)
                key(keys[random() % std::size(keys)], random() % 2);
            else if (choice < 18)
                box->OnPaste(paste);
            else
                undo();
        }
        // The loop may have ended with an undo, which leaves steps to redo beyond the present
        // text. One more input makes the present text the newest state, where redoing must end.
        input("z");
        const String last = box->GetText();

        // Moving the caret or selecting between the steps must not disturb the history in either
        // direction.
        while (undo())
            moveCaret();
        ASSERT_EQ(box->GetText(), first);
        while (redo())
            moveCaret();
        ASSERT_EQ(box->GetText(), last);
    }
}

}
