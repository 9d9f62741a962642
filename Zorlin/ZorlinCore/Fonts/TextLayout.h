#pragma once

#include "ZorlinCore/Fonts/Font.h"
#include "ZorlinCore/Fonts/GlyphMetrics.h"
#include "ZorlinCore/Graphics/Alignment.h"
#include "ZorlinCore/Graphics/Rectangle.h"

#include <vector>

namespace Zorlin {

/// Turns a text into positioned glyphs, measured in the font's pixels. The operations that do so throw
/// InvalidOperationException without a font, and so does reading results after a setting has changed.
class TextLayout : public ReferenceCountableObject {
public:
    struct Glyph : GlyphMetrics {
        std::uint32_t glyphIndex = 0;
        /// The byte offset in the text of the characters that the glyph stands for.
        std::uint32_t cluster = 0;
        /// Bytes from there to the next glyph's cluster; 0 when that glyph belongs to the same one.
        int clusterLength = 0;
        /// The cluster's first character; 0 when that is not valid UTF-8.
        char32_t codePoint = 0;
        /// From the pen to where the glyph is drawn.
        float xOffset = 0;
        float yOffset = 0;
        /// From this pen position to the next.
        float xAdvance = 0;
        float yAdvance = 0;
        /// The pen, on the line's baseline.
        float x = 0;
        float y = 0;
    };

    const Ptr<const Font>& GetFont() const { return m_font; }
    void SetFont(const Ptr<const Font>& font) { change(m_font, font); }

    const String& GetText() const { return m_text; }
    void SetText(StringRef text);

    void SetHorizontalAlignment(HorizontalAlignment alignment) { change(m_horizontalAlignment, alignment); }
    void SetVerticalAlignment(VerticalAlignment alignment) { change(m_verticalAlignment, alignment); }

    /// Whether a setting has changed since the last shaping.
    bool IsDirty() const { return m_dirty; }

    /// Places every glyph of the text on one line, whose baseline is the font's ascender.
    void Shape();
    /// Recomputes the ink bounds.
    void UpdateBounds();
    /// Shape, then UpdateBounds.
    void Update();

    /// Shapes, breaks into lines and aligns. Line ends, and spaces at the edges of a line, get no glyph. A `maxWidth`
    /// of 0 or less never wraps but is still aligned against, so that centred text then straddles x = 0.
    void Layout(float maxWidth, float boxHeight);

    const std::vector<Glyph>& GetGlyphs() const { return whenLaidOut(m_glyphs); }
    /// The box of the advances and lines.
    const RectF& GetLayoutRect() const { return whenLaidOut(m_layoutRect); }
    /// The box of the glyphs' ink.
    const RectF& GetInkBounds() const { return whenLaidOut(m_inkBounds); }

private:
    template <typename T>
    void change(T& field, const T& value)
    {
        m_dirty = m_dirty || !(field == value);
        field = value;
    }

    template <typename T>
    const T& whenLaidOut(const T& result) const
    {
        requireLaidOut();
        return result;
    }

    void requireLaidOut() const;
    const Font& requireFont() const;
    void placeLines(float maxWidth);
    void alignVertically(float boxHeight);

    Ptr<const Font> m_font;
    String m_text;
    HorizontalAlignment m_horizontalAlignment = HorizontalAlignment::Left;
    VerticalAlignment m_verticalAlignment = VerticalAlignment::Top;
    std::vector<Glyph> m_glyphs;
    RectF m_layoutRect;
    RectF m_inkBounds;
    bool m_dirty = true;
};

}
