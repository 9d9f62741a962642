/*
 * Shapes a text with HarfBuzz into one line of positioned glyphs and, for a box, breaks that line
 * up and aligns the parts. Shaping comes first and clears the dirty flag that otherwise makes the
 * getters throw; placing lines, aligning vertically and measuring ink then work on its glyphs, in
 * that order. Coordinates run downwards from the top of the first line, with pens on baselines.
 */
#include "ZorlinCore/Fonts/TextLayout.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Fonts/FontHandle.h"
#include "ZorlinCore/Fonts/LineBreaking.h"
#include "ZorlinCore/Text/Unicode.h"

#include <hb.h>

namespace Zorlin {

namespace {

using ShapedText = std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)>;

ShapedText shapeAsJapanese(const Font& font, StringRef text)
{
    ShapedText buffer(hb_buffer_create(), hb_buffer_destroy);
    // A font has no glyph for a tab, and would draw a crossed box.
    const String drawn = String(text).Replace("\t", " ");
    // HarfBuzz numbers clusters by byte offset in this string. A tab and a space are one byte
    // each, so the offsets hold for the original text too.
    hb_buffer_add_utf8(buffer.get(), drawn.data(), static_cast<int>(drawn.size()), 0, -1);
    hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer.get(), HB_SCRIPT_HIRAGANA);
    hb_buffer_set_language(buffer.get(), hb_language_from_string("jp", -1));
    hb_shape(font.GetHandle().GetShaper(), buffer.get(), nullptr, 0);
    return buffer;
}

char32_t codePointAt(StringRef text, size_t offset)
{
    char32_t codePoint = 0;
    return DecodeUtf8CodePoint(text.substr(offset), codePoint) ? codePoint : 0;
}

float widthOf(const TextLine& line)
{
    float width = 0;
    for (const GlyphRun& run : line)
        width += run.width;
    return width;
}

}

void TextLayout::SetText(StringRef text)
{
    change(m_text, String(text));
}

void TextLayout::requireLaidOut() const
{
    if (m_dirty)
        throw InvalidOperationException("glyphs are not laid out");
}

const Font& TextLayout::requireFont() const
{
    if (!m_font)
        throw InvalidOperationException("font is not set");
    return *m_font;
}

void TextLayout::Shape()
{
    const Font& font = requireFont();
    const ShapedText shaped = shapeAsJapanese(font, m_text);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(shaped.get(), &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(shaped.get(), nullptr);

    m_glyphs.clear();
    m_glyphs.reserve(count);
    Vector2 pen{0, font.GetAscender()};
    for (unsigned index = 0; index < count; ++index) {
        Glyph glyph{font.GetHandle().GetGlyphMetrics(infos[index].codepoint)};
        glyph.glyphIndex = infos[index].codepoint;
        glyph.cluster = infos[index].cluster;
        // Two characters of three bytes each have clusters 0 and 3, and lengths 3 - 0 and 6 - 3.
        // When neighbouring glyphs share a cluster, the last of them gets its length and the
        // others get 0.
        const size_t nextCluster = index + 1 < count ? infos[index + 1].cluster : m_text.size();
        glyph.clusterLength = static_cast<int>(nextCluster - glyph.cluster);
        glyph.codePoint = codePointAt(m_text, glyph.cluster);
        glyph.xOffset = FromFontUnits(positions[index].x_offset);
        glyph.yOffset = FromFontUnits(positions[index].y_offset);
        glyph.xAdvance = FromFontUnits(positions[index].x_advance);
        glyph.yAdvance = FromFontUnits(positions[index].y_advance);
        glyph.x = pen.x;
        glyph.y = pen.y;
        m_glyphs.push_back(glyph);
        pen += {glyph.xAdvance, glyph.yAdvance};
    }

    m_layoutRect = {m_glyphs.empty() ? 0 : m_glyphs.front().xOffset, 0, pen.x, font.GetLineHeight()};
    // The ink bounds still belong to the earlier glyphs here; Update and Layout recompute them
    // next.
    m_dirty = false;
}

void TextLayout::UpdateBounds()
{
    m_inkBounds = {};
    requireFont();

    // Corners instead of a union of boxes, because glyphs without ink count too.
    std::vector<Vector2> corners;
    corners.reserve(2 * m_glyphs.size());
    for (const Glyph& glyph : m_glyphs) {
        // Bearings point up from the baseline while y grows downwards: with no offset, a pen at 20
        // and a bearing of 15 put the top at 5.
        const Vector2 topLeft{glyph.x + glyph.xOffset + glyph.bearingX, glyph.y + glyph.yOffset - glyph.bearingY};
        corners.push_back(topLeft);
        corners.push_back(topLeft + Vector2{glyph.width, glyph.height});
    }
    m_inkBounds = BoundsOfPoints(corners);
}

void TextLayout::Update()
{
    Shape();
    UpdateBounds();
}

void TextLayout::Layout(float maxWidth, float boxHeight)
{
    Shape();
    // An empty text keeps the rectangle from Shape, which is one line high.
    if (!m_glyphs.empty()) {
        placeLines(maxWidth);
        alignVertically(boxHeight);
    }
    UpdateBounds();
}

void TextLayout::placeLines(float maxWidth)
{
    // The runs point into this vector, so it has to live through the loop while m_glyphs is filled
    // anew.
    const std::vector<Glyph> shaped = std::exchange(m_glyphs, {});
    m_glyphs.reserve(shaped.size());
    float top = 0;
    float left = 0;
    float right = 0;
    for (const TextLine& line : BreakIntoLines(shaped, maxWidth)) {
        // A centred line of 60 starts at 20 in a width of 100, and at -30 when maxWidth is 0.
        float x = AlignmentOffset(m_horizontalAlignment, maxWidth - widthOf(line));
        for (const GlyphRun& run : line) {
            // Only the text's very first glyph widens the rectangle to the left.
            if (run.glyphs.data() == shaped.data())
                left = std::min(left, x);
            for (Glyph glyph : run.glyphs) {
                glyph.x = x;
                glyph.y = m_font->GetAscender() + top;
                m_glyphs.push_back(glyph);
                x += glyph.xAdvance;
            }
            right = std::max(right, x);
        }
        top += m_font->GetLineHeight();
    }
    m_layoutRect = {0, 0, std::max(maxWidth, right - left), top};
}

void TextLayout::alignVertically(float boxHeight)
{
    if (m_verticalAlignment == VerticalAlignment::Top)
        return;

    // Needs the height that placeLines has summed up. Centred, 60 in a box of 100 moves down by 20
    // and the rectangle spans 0 to 100; in a box of 40 it moves up by 10 and the rectangle spans
    // -10 to 50.
    const float shift = AlignmentOffset(m_verticalAlignment, boxHeight - m_layoutRect.height);
    for (Glyph& glyph : m_glyphs)
        glyph.y += shift;
    m_layoutRect.y = std::min(shift, 0.0f);
    m_layoutRect.height = std::max(m_layoutRect.height, boxHeight);
}

}
