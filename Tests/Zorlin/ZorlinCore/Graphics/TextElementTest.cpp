/*
 * Checks that text elements draw where their bounds say, follow each change and cache their glyphs
 * as intended. The typed fixture runs the same tests on both kinds of text element, each time with
 * a new element and canvas. Layout happens when an element is measured, so ink bounds, glyphs and
 * cache sizes are read after a measure or a paint. The last tests look at single characters and at
 * the atlases that share glyphs between fonts.
 */
#include "Tests/Zorlin/ZorlinCore/Graphics/GraphicsTesting.h"
#include "ZorlinCore/Graphics/BitmapTextElement.h"
#include "ZorlinCore/Graphics/CharactersElement.h"
#include "ZorlinCore/Graphics/MutableTextElement.h"

namespace Zorlin {
namespace {

// Scales the matrix and the dpi together; callers that need just the matrix take the transform
// from the result.
DrawState scaledBy(float scale)
{
    return {Matrix3x3::Scale(scale, scale), DefaultDpi * scale, DefaultDpi * scale};
}

// Two opposite corners are enough for upright boxes. One pixel of slack allows for soft edges, and
// empty ink fails so that a missing text cannot pass.
bool covers(const RectF& bounds, const RectI& ink)
{
    const RectF area = bounds.Inflated(1);
    return !ink.IsEmpty() && area.Contains(ink.As<float>().Corners()[0]) && area.Contains(ink.As<float>().Corners()[2]);
}

template <typename Element>
class TextElements : public testing::Test {
protected:
    // Runs before each test. The position leaves room on all sides, since other alignments may put
    // the text to the left of or above it.
    TextElements()
    {
        element.SetFont(LoadTestFont(12));
        element.SetText("日本語 gy_ ー一");
        element.SetPosition({150, 60});
        element.SetFillBrush(Color::White());
    }

    Element element;
    Canvas canvas{{600, 240}};
};

using TextElementKinds = testing::Types<BitmapTextElement, MutableTextElement>;
TYPED_TEST_SUITE(TextElements, TextElementKinds);

TYPED_TEST(TextElements, DrawAllTheirInkWithinTheirBoundsAtEveryAlignmentAndScale)
{
    // The base class depends on a template parameter, so its members are found only through this.
    auto& element = this->element;
    for (const float scale : {1.0f, 1.5f, 2.0f}) {
        for (const int alignment : {0, 1, 2}) {
            SCOPED_TRACE(fmt::format("scale {}, alignment {}", scale, alignment));
            element.SetHorizontalAlignment(static_cast<HorizontalAlignment>(alignment));
            element.SetVerticalAlignment(static_cast<VerticalAlignment>(alignment));
            const Matrix3x3 toDevice = scaledBy(scale).transform;
            // Measured without scaling and then mapped to the device, so the bounds must hold for
            // a drawing made at another scale.
            const RectF bounds = Matrix3x3::TransformRect(toDevice, element.GetBounds({}));
            this->canvas.Paint(element, scaledBy(scale));

            const RectI drawn = this->canvas.InkBounds();
            // Ink bounds are relative to the element's position, which has to be added before they
            // are scaled. The tolerance below grows with the scale, as it stands for 2 units of
            // the element.
            const RectF ink = Matrix3x3::TransformRect(toDevice, element.GetInkBounds().Translated({150, 60}));
            EXPECT_PRED2(covers, bounds, drawn);
            EXPECT_NEAR(drawn.x, ink.x, 2 * scale);
            EXPECT_NEAR(drawn.y, ink.y, 2 * scale);
            EXPECT_NEAR(drawn.Right(), ink.Right(), 2 * scale);
            EXPECT_NEAR(drawn.Bottom(), ink.Bottom(), 2 * scale);
        }
    }
}

TYPED_TEST(TextElements, ShowEachChangeAtTheNextDraw)
{
    auto& element = this->element;
    Canvas& canvas = this->canvas;
    canvas.Paint(element);
    const RectI oneLine = canvas.InkBounds();

    // Narrow enough to wrap the text, so its height must grow to more than two of the first line.
    element.SetMaxWidth(50);
    element.SetFillBrush(Color{1, 0, 0});
    canvas.Paint(element);
    EXPECT_LE(canvas.InkBounds().width, 50);
    EXPECT_GT(canvas.InkBounds().height, 2 * oneLine.height);

    element.SetFillBrush(Color{0, 0, 1});
    canvas.Paint(element);
    // Any red left over would come from glyphs kept in the former colour. The text itself is not
    // checked to be there, since black passes too.
    EXPECT_TRUE(std::ranges::all_of(PixelsOf(canvas.bitmap), [](Pixel pixel) { return pixel.r == 0; }));

    element.SetText("");
    canvas.Paint(element);
    EXPECT_EQ(canvas.InkBounds(), RectI{});
}

TYPED_TEST(TextElements, NeedAFont)
{
    // The font and text are set, but nothing has been measured yet, so there are no glyphs to
    // return.
    EXPECT_THROW_TEXT(this->element.GetGlyphs(), InvalidOperationException, "glyphs are not laid out");
    this->element.SetFont(nullptr);
    EXPECT_THROW_TEXT(this->element.GetBounds({}), InvalidOperationException, "font is null");
    // Drawing without a font does not throw, unlike measuring, and leaves the element waiting for
    // a redraw.
    this->element.Draw(this->canvas.graphics, {});
    EXPECT_TRUE(this->element.NeedsRedraw());
}

TEST(BitmapTextElement, KeepsInkThatOverhangsTheLine)
{
    Canvas canvas({60, 40});
    BitmapTextElement element;
    element.SetFont(LoadTestFont(10.5f));
    element.SetText("jgy");
    element.SetPosition({10, 10});
    element.SetFillBrush(Color::White());
    canvas.Paint(element);
    // Makes sure that the font really has descenders below the line here; without them the next
    // check would prove nothing.
    ASSERT_GT(element.GetInkBounds().Bottom(), element.GetLayoutRect().Bottom());
    EXPECT_EQ(canvas.InkBounds().Bottom(), 10 + element.GetInkBounds().Bottom());
}

TEST(BitmapTextElement, CachesItsTextInPowersOfTwo)
{
    Canvas canvas({1, 1});
    BitmapTextElement element;
    element.SetFont(LoadTestFont(12));
    element.SetText("あいうえおか");
    canvas.Paint(element);
    // The size follows the text and not the canvas of a single pixel. At 1.5 times the scale the
    // text outgrows both 128 and 32, so each side goes up to the next power of two.
    EXPECT_EQ(element.GetCacheBitmap().GetSize(), (SizeI{128, 32}));
    canvas.Paint(element, scaledBy(1.5f));
    EXPECT_EQ(element.GetCacheBitmap().GetSize(), (SizeI{256, 64}));
}

TEST(CharactersElement, HasFiniteBoundsBeforeItsFirstDrawAndColoursEachCharacter)
{
    // Serves just to look up the glyph index, because the characters are given by index and not as
    // text. The solid square makes it easy to hit a coloured pixel.
    TextLayout layout;
    layout.SetFont(LoadTestFont(12));
    layout.SetText("■");
    layout.Update();
    const std::uint32_t square = layout.GetGlyphs().at(0).glyphIndex;
    const std::vector<CharactersElement::Character> characters{
        {square, {}, {10, 30}, {1, 0, 0}}, {square, {10, 0}, {30, 30}, {0, 1, 0}}};

    CharactersElement element;
    element.SetFont(layout.GetFont());
    element.SetCharacters(characters);
    // Asked before any drawing, when the element must already know the extent of its glyphs.
    const RectF bounds = element.GetBounds({});
    EXPECT_LT(bounds.width, 60);

    Canvas canvas({80, 50});
    canvas.Paint(element);
    EXPECT_PRED2(covers, bounds, canvas.InkBounds());
    EXPECT_EQ(canvas.At(18, 24), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(canvas.At(48, 24), (Pixel{0, 255, 0, 255}));
    // An equal list must not count as a change.
    element.SetCharacters(characters);
    EXPECT_FALSE(element.NeedsRedraw());
}

TEST(GlyphAtlases, AreSharedByEqualFontsButNotAcrossSizesOrScales)
{
    BitmapGraphics graphics;
    const auto font = LoadTestFont(12);
    const auto first = graphics.GetGlyphObject(font, {1, 1}, 40);
    // Loads the font a second time, so the match has to rest on equal fonts and not on the same
    // pointer.
    const auto again = graphics.GetGlyphObject(LoadTestFont(12), {1, 1}, 40);
    EXPECT_EQ(again.object, first.object);
    EXPECT_EQ(again.cell, first.cell);
    // Glyph 41 gets the cell right after glyph 40. This also shows that the repeated request above
    // did not use up a cell.
    EXPECT_EQ(graphics.GetGlyphObject(font, {1, 1}, 41).cell.x, first.cell.width);
    EXPECT_NE(graphics.GetGlyphObject(font, {2, 2}, 40).object, first.object);
    EXPECT_NE(graphics.GetGlyphObject(LoadTestFont(13), {1, 1}, 40).object, first.object);
    // A glyph too large for an atlas gives a null object instead of an exception, so callers have
    // to check for it.
    EXPECT_EQ(graphics.GetGlyphObject(font, {1000, 1000}, 40).object, nullptr);
    EXPECT_THROW_TEXT(graphics.GetGlyphObject(nullptr, {1, 1}, 40), InvalidArgumentException, "font is null");
}

}
}
