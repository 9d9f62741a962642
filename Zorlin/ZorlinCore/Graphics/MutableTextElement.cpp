/*
 * Converts the laid-out glyphs into batch characters, afresh for each measurement and each
 * rebuild.
 */
#include "ZorlinCore/Graphics/MutableTextElement.h"

namespace Zorlin {

RectF MutableTextElement::drawnArea(const DrawState& state) const
{
    // Takes the scale from the given state's DPI, whereas rebuild uses GetScale.
    return GlyphBatch::GetBounds(characters(), *GetFont(), GetFont()->GetScaleFor(state.dpiX, state.dpiY));
}

void MutableTextElement::rebuild(Graphics2D& graphics)
{
    m_batch.Rebuild(graphics, characters(), GetFont(), GetScale());
}

std::vector<GlyphBatch::Character> MutableTextElement::characters() const
{
    std::vector<GlyphBatch::Character> result;
    result.reserve(GetGlyphs().size());
    // The fill colour is copied into each character, which is why bakesColor answers true.
    for (const auto& glyph : GetGlyphs())
        result.push_back({glyph.glyphIndex, {glyph.xOffset, glyph.yOffset}, {glyph.x, glyph.y}, GetFillBrush().color});
    return result;
}

}
