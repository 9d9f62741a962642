/*
 * Keeps a batch of glyphs in step with the characters, the font and the scale, and draws it.
 */
#include "ZorlinCore/Graphics/CharactersElement.h"

#include "ZorlinCore/Diagnostics/Logger.h"

namespace Zorlin {

RectF CharactersElement::measure(const DrawState& state)
{
    RectF cells;
    if (m_font)
        cells = GlyphBatch::GetBounds(m_characters, *m_font, m_font->GetScaleFor(state.dpiX, state.dpiY));
    return uniteWithChildren(Matrix3x3::TransformRect(state.transform, cells), state);
}

void CharactersElement::Draw(Graphics2D& graphics, const DrawState& state)
{
    if (!m_font) {
        ZORLIN_WARNING("フォントが設定されていません");
        return;
    }

    // Must come before the test of IsChanged, so that a new DPI rebuilds the batch.
    change(m_scale, m_font->GetScaleFor(state.dpiX, state.dpiY));
    if (IsChanged())
        m_batch.Rebuild(graphics, m_characters, m_font, m_scale);
    // Hidden elements get here as well, so their batch is already rebuilt when their changes are
    // accepted.
    acceptChanges();
    if (!IsVisible())
        return;

    m_batch.Draw(graphics, state.transform);
    drawChildren(graphics, state);
}

}
