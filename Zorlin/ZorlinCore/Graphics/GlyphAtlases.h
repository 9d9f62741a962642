#pragma once

#include "ZorlinCore/Graphics/BitmapObjectCache.h"

#include <map>
#include <string>
#include <tuple>

namespace Zorlin {

class Font;

/// The glyphs that one drawing context has drawn so far, in white: one atlas for each face, pixel size and scale.
class GlyphAtlases {
public:
    /// Rasterises the glyph on first use. Its baseline lies the scaled ascender below the top of the cell.
    BitmapObjectCache::Region GetGlyph(Graphics2D& graphics, const Font& font, Vector2 scale, std::uint32_t glyphIndex);

private:
    BitmapObjectCache& atlasFor(const Font& font, Vector2 scale);

    /// Family, style, pixel size, and the bits of the two scale factors.
    using Key = std::tuple<std::string, std::string, int, std::uint64_t>;

    std::map<Key, BitmapObjectCache, std::less<>> m_atlases;
};

}
