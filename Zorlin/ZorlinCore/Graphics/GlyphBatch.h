#pragma once

#include "ZorlinCore/Fonts/Font.h"
#include "ZorlinCore/Graphics/BitmapDrawObject.h"
#include "ZorlinCore/Graphics/Matrix3x3.h"

#include <span>

namespace Zorlin {

/// Positioned glyphs, drawn as cells of the drawing context's glyph atlas.
class GlyphBatch {
public:
    struct Character {
        std::uint32_t glyphIndex = 0;
        /// The shaping offset: xOffset and yOffset of the TextLayout::Glyph.
        Vector2 offset{};
        /// The pen, on the baseline.
        Vector2 position{};
        Color color{};

        bool operator==(const Character&) const = default;
    };

    /// The area that the characters' cells cover, at `scale` and at any finer one.
    static RectF GetBounds(std::span<const Character> characters, const Font& font, Vector2 scale);

    void Rebuild(
        Graphics2D& graphics, std::span<const Character> characters, const Ptr<const Font>& font, Vector2 scale);
    void Draw(Graphics2D& graphics, const Matrix3x3& transform) const;

private:
    Ptr<BitmapDrawObject> m_drawObject;
};

}
