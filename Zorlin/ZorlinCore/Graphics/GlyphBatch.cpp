/*
 * Turns positioned characters into one draw object whose items show cells of the context's glyph
 * atlases. GetBounds and Rebuild place cells through the same cellOrigin, so the bounds cover what
 * is drawn. Rebuild has to run before Draw, and again whenever characters, font or scale change,
 * since the items hold finished rectangles.
 */
#include "ZorlinCore/Graphics/GlyphBatch.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Graphics/Graphics2D.h"

#include <cmath>

namespace Zorlin {

namespace {

/// Whole units keep unscaled text sharp.
Vector2 cellOrigin(const GlyphBatch::Character& character, const Font& font)
{
    const Vector2 pen = character.position + character.offset;
    return {std::round(pen.x), std::round(pen.y - font.GetAscender())};
}

}

RectF GlyphBatch::GetBounds(std::span<const Character> characters, const Font& font, Vector2 scale)
{
    // A cell is one line height and up to one device pixel wide and high.
    const SizeF cell{font.GetLineHeight() + 1 / scale.x, font.GetLineHeight() + 1 / scale.y};
    RectF bounds;
    for (const Character& character : characters) {
        const Vector2 origin = cellOrigin(character, font);
        bounds = RectF::Union(bounds, {origin.x, origin.y, cell.width, cell.height});
    }
    return bounds;
}

void GlyphBatch::Rebuild(
    Graphics2D& graphics, std::span<const Character> characters, const Ptr<const Font>& font, Vector2 scale)
{
    if (!m_drawObject)
        m_drawObject = graphics.CreateBitmapDrawObject();
    if (!m_drawObject)
        throw InvalidOperationException("BitmapDrawObject is null");

    std::vector<BitmapDrawObject::Item> items;
    items.reserve(characters.size());
    for (const Character& character : characters) {
        // The page is null when the atlas has no usable cells; drawing then skips the item.
        auto [page, cell] = graphics.GetGlyphObject(font, scale, character.glyphIndex);
        const RectF source = cell.As<float>();
        const Vector2 origin = cellOrigin(character, *font);
        // Atlas cells are in device pixels, so dividing by the scale gives units: 41 pixels at
        // scale 2 make 20.5.
        const RectF destination{origin.x, origin.y, source.width / scale.x, source.height / scale.y};
        items.push_back({std::move(page), destination, source, character.color});
    }
    m_drawObject->SetItems(std::move(items));
}

void GlyphBatch::Draw(Graphics2D& graphics, const Matrix3x3& transform) const
{
    // Takes atlas pixels as they are instead of blending them with their neighbours.
    const ScopedInterpolation interpolation(graphics, InterpolationMode::Nearest);
    graphics.DrawBitmapDrawObject(m_drawObject, transform);
}

}
