/*
 * Draws a text in two stages: rebuild renders the glyphs in white into a cache bitmap, and paint
 * draws that bitmap tinted with the fill colour. Both use m_cachedArea, so rebuild must run before
 * the first paint.
 */
#include "ZorlinCore/Graphics/BitmapTextElement.h"

#include "ZorlinCore/Graphics/Graphics2D.h"
#include "ZorlinCore/Graphics/Saturate.h"

#include <bit>
#include <cmath>

namespace Zorlin {

namespace {

int cacheLength(float pixels)
{
    const int whole = SaturateToInt(std::ceil(pixels));
    // A length of 100.2 becomes 101 and then 128. Zero is kept apart because bit_ceil would make
    // it 1.
    return whole > 0 ? static_cast<int>(std::bit_ceil(static_cast<unsigned>(whole))) : 0;
}

}

RectF BitmapTextElement::textArea() const
{
    // Ink can lie outside the layout rectangle: left of it in centred and right-aligned lines, and below the last line.
    const RectF& ink = GetInkBounds();
    const Vector2 topLeft{std::floor(ink.x), std::floor(ink.y)};
    const Vector2 bottomRight{std::ceil(ink.Right()), std::ceil(ink.Bottom())};
    return RectF::Union(BoundsOfPoints(std::array{topLeft, bottomRight}), GetLayoutRect());
}

void BitmapTextElement::rebuild(Graphics2D& graphics)
{
    const Vector2 scale = GetScale();
    m_cachedArea = textArea();
    m_cache->Resize({cacheLength(m_cachedArea.width * scale.x), cacheLength(m_cachedArea.height * scale.y)});
    // Resize keeps old pixels and adds opaque black ones, so the whole cache is overwritten before
    // glyphs go in.
    m_cache->Fill({});
    for (const auto& glyph : GetGlyphs()) {
        // Measured from the corner of the area, so ink left of the layout rectangle still lands
        // inside the cache. With an area that starts at -1 and a scale of 2, a pen at 3 goes to
        // pixel 8.
        const Vector2 pen = Vector2{glyph.x + glyph.xOffset, glyph.y + glyph.yOffset} - m_cachedArea.Position();
        GetFont()->DrawGlyph(*m_cache, glyph.glyphIndex, {pen.x * scale.x, pen.y * scale.y}, Color::White(), scale);
    }
    m_cache->PremultiplyAlpha();

    if (!m_bitmapObject)
        m_bitmapObject = graphics.CreateBitmapObject();
    m_bitmapObject->Update(m_cache, {AlphaMode::Premultiplied, 0});
}

void BitmapTextElement::paint(Graphics2D& graphics, const Matrix3x3& transform)
{
    // Leaves out the rounding to powers of two: for a scaled width of 100 only 100 of the 128
    // columns are drawn. Taking them all would squeeze the text.
    const RectF source{0, 0, m_cachedArea.width * GetScale().x, m_cachedArea.height * GetScale().y};
    graphics.Render(m_bitmapObject, m_cachedArea, source, GetFillBrush().color, transform);
}

}
