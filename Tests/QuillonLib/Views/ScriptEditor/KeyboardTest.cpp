/*
 * Drives the script editor by keys, injected text and an input method, and checks the lines,
 * caret, selection and undo steps. Positions are {character, line}, and a character is what the
 * user sees as one, even if it has several code points. ExpectOneStep wraps an edit to check its
 * outcome together with its undo, while navigation tests press keys and compare the caret after
 * each.
 */
#include "Tests/QuillonLib/Views/ScriptEditor/ScriptEditorTest.h"
#include "ZorlinGUI/Controls/TextEntry.h"

namespace Testing {
namespace {

using ScriptKeyboard = ScriptEditorTest;

TEST_F(ScriptKeyboard, EachEditIsOneUndoStep)
{
    // Several code points joined into one visible character. It takes a single caret position, so
    // Back behind it must remove it whole.
    const std::string family = "👨‍👩‍👧";
    // One row per key press: the text, the selection from anchor to caret (equal when nothing is
    // selected), and the text and caret expected afterwards. Rows with equal texts are keys that
    // must do nothing, such as Back at the very start.
    const struct {
        Lines before;
        Vector2I anchor;
        Vector2I caret;
        const char* key;
        Lines after;
        Vector2I caretAfter;
    } cases[] = {
        {{"あい"}, {1, 0}, {1, 0}, "x", {"あxい"}, {2, 0}},
        {{"abc", "def", "ghi"}, {1, 0}, {2, 2}, "x", {"axi"}, {2, 0}},
        {{"あいう"}, {1, 0}, {1, 0}, "Enter", {"あ", "いう"}, {0, 1}},
        {{"abcd"}, {3, 0}, {1, 0}, "Enter", {"a", "d"}, {0, 1}},
        {{"あい", "う"}, {0, 1}, {0, 1}, "Back", {"あいう"}, {2, 0}},
        {{"あい", "う"}, {2, 0}, {2, 0}, "Del", {"あいう"}, {2, 0}},
        {{"a", "", "b"}, {0, 1}, {0, 1}, "Back", {"a", "b"}, {1, 0}},
        {{"a", "b"}, {1, 0}, {0, 1}, "Del", {"ab"}, {1, 0}},
        {{"a" + family + "b"}, {2, 0}, {2, 0}, "Back", {"ab"}, {1, 0}},
        {{"か\u3099き"}, {0, 0}, {0, 0}, "Del", {"き"}, {0, 0}},
        {{"あ\rいう"}, {3, 0}, {3, 0}, "Back", {"あ\rう"}, {2, 0}},
        {{"a"}, {0, 0}, {0, 0}, "Back", {"a"}, {0, 0}},
        {{"a"}, {1, 0}, {1, 0}, "Del", {"a"}, {1, 0}},
        {{"a"}, {1, 0}, {1, 0}, "Tab", {"a"}, {1, 0}},
        // What an undo can leave behind: a caret and a selection beyond the text.
        {{"ab", "cd"}, {1, 1}, {4, 5}, "x", {"ab", "cx"}, {2, 1}},
        {{"ab"}, {1, 3}, {7, 5}, "Enter", {"ab", ""}, {0, 1}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.before.front() + " " + test.key);
        Open(test.before);
        Select(test.anchor, test.caret);
        ExpectOneStep([&] { PressKeys(test.key); }, test.after);
        EXPECT_EQ(slide->GetCaret(), test.caretAfter);
    }
}

TEST_F(ScriptKeyboard, CombiningMarkJoinsItsBaseAndControlCharactersAreDropped)
{
    Open({"き"});
    // The texts are injected separately. The voicing mark must join the か typed before it instead
    // of taking a position, and the three control characters must vanish without stopping the "!"
    // after them.
    for (const char* text : {"か", "\u3099", "\x01\x7f\u0085", "!"})
        view->GetOwnerFrame()->GetNativeWindow()->InjectInputText(text);
    ExpectLines({"か\u3099!き"});
}

TEST_F(ScriptKeyboard, BlinkTickEndsTheUndoStep)
{
    Open({""});
    NativeWindow& window = *view->GetOwnerFrame()->GetNativeWindow();
    window.InjectInputText("ab");
    bool hasTicked = false;
    // Two blink periods are long enough for at least one tick to fall between the two inputs.
    // Otherwise ab and cd would count as one step and the first undo would remove both.
    UITimer::SetTimer([&](UITimer&) { hasTicked = true; }, 2 * GetCaretBlinkTime());
    ASSERT_TRUE(PumpUntil([&] { return hasTicked; }));
    window.InjectInputText("cd");

    PressKeys("Ctrl+Z");
    ExpectLines({"ab"});
    PressKeys("Ctrl+Z");
    ExpectLines({""});
}

TEST_F(ScriptKeyboard, ArrowsMoveOverLinesAndWrappedRows)
{
    std::string wrapped;
    for (int count = 0; count < 40; ++count)
        wrapped += "あ";
    Open({"いいいい", wrapped, "う"});
    const auto& line = view->GetLines().GetLine(1);
    ASSERT_EQ(line.GetRowCount(), 2);
    // The number of characters in the first row depends on font and width, so it is counted from
    // the layout and the expected positions are built on it.
    const int rowLength = std::ranges::count(line.GetChars(), 0, &LineChar::row);

    slide->SetCaret({3, 0});
    // Up and Down go by row: column 3 of the first row leads to rowLength + 3 in the second. The
    // short last line cuts the column to 1, and the next Up starts from there. Left and Right
    // cross line breaks, so {0, 1} leads to {4, 0}.
    const std::pair<const char*, Vector2I> steps[] = {{"Up", {3, 0}}, {"Down", {3, 1}}, {"Down", {rowLength + 3, 1}},
        {"Down", {1, 2}}, {"Down", {1, 2}}, {"Right", {1, 2}}, {"Up", {rowLength + 1, 1}}, {"Up", {1, 1}},
        {"Ctrl+Left", {1, 1}}, {"Left", {0, 1}}, {"Left", {4, 0}}, {"Shift+Right", {0, 1}}, {"Shift+Right", {1, 1}}};
    for (const auto& [key, caret] : steps) {
        PressKeys(key);
        EXPECT_EQ(slide->GetCaret(), caret) << key;
    }
    // The selection begins where Shift was first used, at {4, 0}, and includes the line break.
    EXPECT_EQ(std::pair(slide->SelectStart, slide->SelectEnd), std::pair(Vector2I{4, 0}, Vector2I{1, 1}));
    PressKeys("Left");
    EXPECT_FALSE(slide->HasSelection());
}

TEST_F(ScriptKeyboard, WaitMarkerGetsALineOfItsOwnWithItsNumberSelected)
{
    Open({"前後"});
    slide->SetCaret({1, 0});
    // A wait of 0 inserts nothing and leaves the line whole.
    ExpectOneStep([&] { view->InsertWaitText(0); }, {"前後"});
    ExpectOneStep([&] { view->InsertWaitText(1); }, {"前", "[1.0秒]", "後"});
    // The inserted number is selected, so typing 2 replaces 1.0, and the block's wait time follows
    // the text.
    Type("2");
    ExpectLines({"前", "[2秒]", "後"});
    EXPECT_EQ(slide->Scripts[1]->WaitTime, 2);
}

TEST_F(ScriptKeyboard, ShiftExtendsASelectionThatAnEditHasMade)
{
    Open({"前", ""});
    slide->SetCaret({0, 1});
    view->InsertWaitText(1);
    PressKeys("Shift+Right");
    // The inserted [1.0秒] has its number selected, characters 1 to 4. Shift+Right must move that
    // end on to 5 and not start a new selection.
    EXPECT_EQ(std::pair(slide->SelectStart, slide->SelectEnd), std::pair(Vector2I{1, 1}, Vector2I{5, 1}));
}

TEST_F(ScriptKeyboard, InputMethodComposesInPlaceAndCommitsOneStep)
{
    UseJapaneseInputMethod();
    Open({"前後"});
    slide->SetCaret({1, 0});
    // Both references are taken once and read again after each change of the composition.
    // following is 後, the character behind the caret.
    const auto& composition = view->GetLines().GetComposition();
    const LineChar& following = view->GetLines().GetLine(0).GetChars()[1];

    Type("nihongo");
    // nihongo becomes the four kana にほんご. They are drawn in place and push 後 to the right, but are
    // not yet part of the script.
    ASSERT_TRUE(PumpUntil([&] { return composition.Count() == 4; }));
    ExpectLines({"前後"});
    EXPECT_EQ(following.x, composition.back().Right());
    SaveScreenshot(*view, "script-composition");

    Type(" ");
    // The space converts the kana to the three characters 日本語, still uncommitted. Only the newline
    // puts them into the line, as one undo step.
    ASSERT_TRUE(PumpUntil([&] { return composition.Count() == 3; }));
    EXPECT_EQ(composition.front().color, Color::FromBytes(0, 128, 0));
    ExpectOneStep([&] { Type("\n"); }, {"前日本語後"});
    EXPECT_TRUE(composition.IsEmpty());

    // The desktop's redo key goes past the input method too.
    PressKeys("Ctrl+Z");
    ExpectLines({"前後"});
    PressKeys("Ctrl+Shift+Z");
    ExpectLines({"前日本語後"});
    EXPECT_TRUE(composition.IsEmpty());
}

}
}
