/*
 * Tracks two kinds of staleness for a text: that of its layout, and that of the device data built
 * from it. Drawing refreshes the layout, rebuilds the data if needed, and then paints the text
 * before its children.
 */
#include "ZorlinCore/Graphics/TextElement.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"

namespace Zorlin {

void TextElement::SetText(StringRef text)
{
    changeLayout(m_text, String(text));
}

void TextElement::UpdateLayout()
{
    if (!m_font)
        throw InvalidOperationException("font is null");
    if (!m_layoutStale)
        return;

    m_layout.SetFont(m_font);
    m_layout.SetHorizontalAlignment(m_horizontalAlignment);
    m_layout.SetVerticalAlignment(m_verticalAlignment);
    m_layout.SetText(m_text);
    m_layout.Layout(m_maxWidth, 0);
    // Cleared last, so a layout that throws is tried again. The flag for device data stays set, so
    // measuring first does not make Draw skip its rebuild.
    m_layoutStale = false;
}

SizeF TextElement::MeasureText()
{
    UpdateLayout();
    return GetLayoutRect().Size();
}

RectF TextElement::measure(const DrawState& state)
{
    UpdateLayout();
    const Matrix3x3 transform = Matrix3x3::Translation(m_position) * state.transform;
    return uniteWithChildren(Matrix3x3::TransformRect(transform, drawnArea(state)), state);
}

void TextElement::Draw(Graphics2D& graphics, const DrawState& state)
{
    if (!m_font)
        return;

    const Vector2 scale = m_font->GetScaleFor(state.dpiX, state.dpiY);
    // A new scale calls for a rebuild but leaves the layout valid.
    m_textChanged |= std::exchange(m_scale, scale) != scale;
    if (m_textChanged || (IsPaintChanged() && bakesColor())) {
        UpdateLayout();
        rebuild(graphics);
        m_textChanged = false;
    }
    acceptChanges();
    if (!IsVisible())
        return;

    paint(graphics, Matrix3x3::Translation(m_position) * state.transform);
    drawChildren(graphics, state);
}

}
