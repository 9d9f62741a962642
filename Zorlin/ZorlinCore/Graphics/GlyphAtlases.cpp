/*
 * Finds the atlas for a font and scale, and draws a glyph into it when the glyph is asked for the
 * first time.
 */
#include "ZorlinCore/Graphics/GlyphAtlases.h"

#include "ZorlinCore/Fonts/Font.h"
#include "ZorlinCore/Graphics/Saturate.h"

#include <bit>

namespace Zorlin {

BitmapObjectCache::Region GlyphAtlases::GetGlyph(
    Graphics2D& graphics, const Font& font, Vector2 scale, std::uint32_t glyphIndex)
{
    BitmapObjectCache& atlas = atlasFor(font, scale);
    // An atlas without usable cells gives an empty region, which callers must expect.
    if (auto region = atlas.Get(glyphIndex); region.object || !atlas.HasUsableCells())
        return region;

    const auto cell = MakePtr<Bitmap32>(atlas.GetCellSize(), Pixel{});
    font.DrawGlyph(*cell, glyphIndex, {0, scale.y * font.GetAscender()}, Color::White(), scale);
    cell->PremultiplyAlpha();
    atlas.Add(&graphics, glyphIndex, cell);
    return atlas.Get(glyphIndex);
}

BitmapObjectCache& GlyphAtlases::atlasFor(const Font& font, Vector2 scale)
{
    // This runs for every glyph, so the names are only viewed, and copied when an atlas is made.
    const std::tuple key{std::string_view(font.GetFamilyName()), std::string_view(font.GetStyleName()),
        font.GetFontSize().px, std::bit_cast<std::uint64_t>(scale)};
    if (const auto found = m_atlases.find(key); found != m_atlases.end())
        return found->second;

    const Vector2 line = scale * font.GetLineHeight();
    // A line height of 20 at scale 1.5 gives cells of 20 * 1.5 + 1 = 31 pixels each way.
    return m_atlases.try_emplace(Key(key), SizeI{SaturateToInt(line.x + 1), SaturateToInt(line.y + 1)}).first->second;
}

}
