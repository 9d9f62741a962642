/*
 * Checks how text becomes placed glyphs: Update shapes it onto one line, while Layout breaks it
 * into lines and aligns them in a box. The fixture gives the layout its font before each test, and
 * linesOf turns glyph positions back into text so that line breaks compare as strings. A rectangle
 * read after linesOf belongs to that call's layout.
 */
#include "ZorlinCore/Fonts/TextLayout.h"

#include "Tests/Zorlin/ZorlinCore/Graphics/GraphicsTesting.h"

namespace Zorlin {
namespace {

/// Kana and kanji are 16 pixels wide in this font.
class TextLayoutTest : public testing::Test {
protected:
    TextLayoutTest() { layout.SetFont(font); }

    /// The placed characters, with "|" for each step to a new line.
    String linesOf(StringRef text, float maxWidth)
    {
        layout.SetText(text);
        layout.Layout(maxWidth, 0);
        String lines;
        float baseline = font->GetAscender();
        for (const auto& glyph : layout.GetGlyphs()) {
            // A glyph's y is its baseline, so each line height still missing adds one bar, and an
            // empty line shows as two bars in a row.
            for (; baseline < glyph.y; baseline += lineHeight)
                lines += '|';
            // Clusters count bytes, not characters: one kana is 3 bytes long.
            lines += text.substr(glyph.cluster, glyph.clusterLength);
        }
        return lines;
    }

    // Must stay declared before lineHeight, whose initializer reads it.
    Ptr<const Font> font = LoadTestFont(12);
    float lineHeight = font->GetLineHeight();
    TextLayout layout;
};

TEST_F(TextLayoutTest, RefusesToWorkWithoutAFontOrToAnswerWhenDirty)
{
    EXPECT_THROW_TEXT(TextLayout().Update(), InvalidOperationException, "font is not set");
    layout.Update();
    // Setting an empty text again after Update calls for no second Update, and the rectangle is
    // still one line high.
    layout.SetText("");
    EXPECT_EQ(layout.GetLayoutRect(), (RectF{0, 0, 0, lineHeight}));
    layout.SetText("a");
    EXPECT_THROW_TEXT(layout.GetInkBounds(), InvalidOperationException, "glyphs are not laid out");
}

TEST_F(TextLayoutTest, ShapesEveryCharacterOntoOneLine)
{
    layout.SetText("あ\n\xFF!");
    layout.Update();
    std::vector<std::tuple<std::uint32_t, int, char32_t>> clusters;
    for (const auto& glyph : layout.GetGlyphs()) {
        clusters.emplace_back(glyph.cluster, glyph.clusterLength, glyph.codePoint);
        EXPECT_EQ(glyph.y, font->GetAscender());
    }
    // The invalid byte 0xFF becomes a cluster of length 1 with code point 0, and the line feed
    // takes a place without starting a line.
    EXPECT_EQ(clusters, (decltype(clusters){{0, 3, U'あ'}, {3, 1, U'\n'}, {4, 1, 0}, {5, 1, U'!'}}));
    EXPECT_EQ(layout.GetGlyphs()[1].x, 16);
    EXPECT_EQ(layout.GetInkBounds().x, layout.GetGlyphs()[0].bearingX);
    EXPECT_GT(layout.GetInkBounds().height, 10);
}

TEST_F(TextLayoutTest, DrawsATabAsASpace)
{
    layout.SetText(" \t");
    layout.Update();
    EXPECT_EQ(layout.GetGlyphs()[1].glyphIndex, layout.GetGlyphs()[0].glyphIndex);
}

TEST_F(TextLayoutTest, BreaksLinesBetweenRuns)
{
    // Two 16-pixel kana fill 32 exactly and the third wraps. A word wider than the limit stays
    // whole, spaces at line ends vanish, and 0 or less means no limit. Only line feeds break, so
    // "\r\r\n\n" gives two bars.
    const std::tuple<StringRef, float, StringRef> cases[]{
        {"ab cd", 30, "ab|cd"},
        {"  ab  cd  ", 500, "ab  cd"},
        {"unbreakable word", 5, "unbreakable|word"},
        {"Hello, my-world", 1, "Hello|,|my|-|world"},
        {"あいうえお", 32, "あい|うえ|お"},
        {"あいうえお", 0, "あいうえお"},
        {"a\r\r\n\nb", -1, "a||b"},
    };
    for (const auto& [text, maxWidth, expected] : cases)
        EXPECT_EQ(linesOf(text, maxWidth), expected);

    EXPECT_EQ(linesOf("\n", 35), "");
    EXPECT_EQ(layout.GetLayoutRect(), (RectF{0, 0, 35, 2 * lineHeight}));
}

TEST_F(TextLayoutTest, AlignsEvenWithoutAWidthOrHeight)
{
    struct Case {
        int alignment;
        SizeF box;
        Vector2 topLeft;
        RectF layoutRect;
    };
    const float h = lineHeight;
    // The text is 32 pixels wide, so it starts at (100 - 32) / 2 = 34 when centred and at 68 when
    // right-aligned. A width of -1 enters the same sum: (-1 - 32) / 2 = -16.5, and -33.
    const Case cases[]{
        {0, {100, 100}, {0, 0}, {0, 0, 100, h}},
        {1, {100, 100}, {34, 50 - h / 2}, {0, 0, 100, 100}},
        {2, {100, 100}, {68, 100 - h}, {0, 0, 100, 100}},
        {1, {-1, 0}, {-16.5f, -h / 2}, {0, -h / 2, 32, h}},
        {2, {-1, 0}, {-33, -h}, {0, -h, 33, h}},
    };
    layout.SetText("漢字");
    for (const auto& [alignment, box, topLeft, layoutRect] : cases) {
        layout.SetHorizontalAlignment(static_cast<HorizontalAlignment>(alignment));
        layout.SetVerticalAlignment(static_cast<VerticalAlignment>(alignment));
        layout.Layout(box.width, box.height);
        const auto& first = layout.GetGlyphs().at(0);
        EXPECT_EQ((Vector2{first.x, first.y - font->GetAscender()}), topLeft);
        EXPECT_EQ(layout.GetLayoutRect(), layoutRect);
    }
}

}
}
