/*
 * Checks text search in the editor: which ranges are highlighted, where the caret goes and what a
 * replacement changes. A test sets the condition with UpdateTextSearchCondition, and the find and
 * replace calls then work from the current slide and its caret. Highlights are ranges of bytes
 * while carets count characters, so the texts mix in Japanese letters to tell the two apart.
 */
#include "Tests/QuillonLib/Editor/EditorTest.h"

namespace Quillon {
namespace {

class SearchTest : public EditorTest {
protected:
    // The slide, the line and the column of the caret after each of so many steps.
    std::vector<std::string> walk(bool (ProjectEditor::*find)(), int steps)
    {
        std::vector<std::string> places;
        // Ends at the first step that finds nothing, so the list may be shorter than `steps`.
        while (steps-- > 0 && std::invoke(find, editor)) {
            const Vector2I caret = editor->CurrentSlide()->GetCaret();
            places.push_back(String::Format("{}:{}:{}", project().GetCurrentSlideIndex(), caret.y, caret.x));
        }
        return places;
    }
};

TEST_F(SearchTest, HighlightsDoNotOverlapAndFoldOnlyAsciiLetters)
{
    using Ranges = List<QlnScript::ByteRange>;
    // In "aaaaa" the search goes on behind each match, giving bytes 0 to 2 and 2 to 4 and leaving
    // the last letter over. The full-width pair shows that case is folded for ASCII alone.
    const std::tuple<std::string, TextSearchCondition, Ranges> cases[] = {
        {"aaaaa", {"aa"}, {{0, 2}, {2, 4}}},
        {"ABC abc", {"abc"}, {{4, 7}}},
        {"ABC abc", {.Text = "aBc", .IgnoreCase = true}, {{0, 3}, {4, 7}}},
        {"Ａ", {.Text = "ａ", .IgnoreCase = true}, {}},
        {"abc", {""}, {}},
    };
    for (const auto& [text, condition, expected] : cases) {
        open({{{text}}});
        editor->UpdateTextSearchCondition(condition);
        EXPECT_EQ(line(0)->Highlights, expected) << text;
    }
}

TEST_F(SearchTest, FindingSkipsTheMatchAtTheCaretAndWrapsAround)
{
    open({{{"xあx", "-"}}, {{"-"}}, {{"-", "いx"}}});
    editor->UpdateTextSearchCondition({"x"});
    // The caret starts on the "x" at column 0, so the first step goes to column 2. The third step
    // wraps from the last slide back to the start.
    EXPECT_THAT(walk(&ProjectEditor::FindNext, 4), ElementsAre("0:0:2", "2:1:1", "0:0:0", "0:0:2"));
    EXPECT_THAT(walk(&ProjectEditor::FindPrevious, 3), ElementsAre("0:0:0", "2:1:1", "0:0:2"));

    editor->UpdateTextSearchCondition({"y"});
    EXPECT_FALSE(editor->FindNext());
    EXPECT_FALSE(editor->FindPrevious());
}

TEST_F(SearchTest, ReplaceNextSelectsWhatItInserted)
{
    open({{{"-"}}, {{"あxいx"}}});
    editor->UpdateTextSearchCondition({"x"});
    ASSERT_TRUE(editor->ReplaceNext("ええ"));
    EXPECT_EQ(line(0, 1)->Text, "あええいx");
    // Columns 1 to 3 are the two characters that were inserted behind "あ".
    EXPECT_EQ(std::pair(slide(1)->SelectStart.x, slide(1)->SelectEnd.x), std::pair(1, 3));
    ASSERT_TRUE(editor->ReplaceNext("y"));
    EXPECT_EQ(line(0, 1)->Text, "あええいy");
    EXPECT_FALSE(editor->ReplaceNext("y"));
}

TEST_F(SearchTest, ReplaceAllCutsWhereTheMatchesAreNow)
{
    open({{{"ab-ab-ab"}}, {{"ab"}}});
    editor->UpdateTextSearchCondition({"ab"});
    // Moves the matches by the 3 bytes of "あ". Ranges kept from before would cut inside that
    // character.
    editor->InsertScriptText(slide(), {}, "あ", {});
    EXPECT_EQ(editor->ReplaceAll("xyz"), 4);
    EXPECT_EQ(editor->ReplaceAll("!"), 0);
    EXPECT_EQ(line(0)->Text, "あxyz-xyz-xyz");
    // One undo takes back the replacement and leaves the inserted "あ".
    history().Undo();
    EXPECT_EQ(line(0)->Text, "あab-ab-ab");
}

TEST_F(SearchTest, ASearchOfTheCurrentSlideFollowsThatSlide)
{
    open({{{"x"}}, {{"x"}}});
    editor->UpdateTextSearchCondition({"x", TextSearchRange::CurrentSlide});
    // Clears what is still posted, so that the result heard later belongs to the change of slide.
    gui.RunPostedCalls();
    listen(editor->TextSearchResultUpdated, "result");
    editor->SetCurrentSlide(slide(1));
    ASSERT_TRUE(gui.RunUntil([&] { return !heard.empty(); }));
    EXPECT_THAT(line(0, 0)->Highlights, IsEmpty());
    EXPECT_EQ(line(0, 1)->Highlights.size(), 1u);

    editor->SetCurrentSlide(slide(0));
    // Called without waiting for a new result, yet it must work on the slide that is current now:
    // the "x" of the other slide stays.
    EXPECT_EQ(editor->ReplaceAll("y"), 1);
    EXPECT_EQ(line(0, 0)->Text + line(0, 1)->Text, "yx");
}

TEST_F(SearchTest, AMatchInsideACharacterIsSkipped)
{
    // The skin tone is a code point of its own, but with the hand it forms one character, which a
    // replacement would split.
    open({{{"👍🏽"}}});
    editor->UpdateTextSearchCondition({"🏽"});
    EXPECT_FALSE(editor->ReplaceNext("x"));
    EXPECT_EQ(editor->ReplaceAll("x"), 0);
}

}
}
