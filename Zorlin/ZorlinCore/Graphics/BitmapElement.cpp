/*
 * Measures and draws a picture together with the element's children, which are painted after it.
 */
#include "ZorlinCore/Graphics/BitmapElement.h"

#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Graphics/Graphics2D.h"

namespace Zorlin {

void BitmapElement::SetWholeBitmap(const Ptr<DrawableBitmap>& bitmap)
{
    SetBitmap(bitmap);
    SetSourceRect(bitmap ? RectF::FromSize(bitmap->GetSize().As<float>()) : RectF{});
}

RectF BitmapElement::measure(const DrawState& state)
{
    return uniteWithChildren(outlinedBounds(m_rect, state.transform), state);
}

void BitmapElement::Draw(Graphics2D& graphics, const DrawState& state)
{
    if (!IsVisible()) {
        // A hidden element still accepts its changes, although it paints nothing.
        acceptChanges();
        return;
    }
    // This exit comes before acceptChanges and drawChildren, so the changes are not accepted here
    // and the children are not painted either.
    if (!m_bitmap) {
        ZORLIN_WARNING("drawBitmap is empty");
        return;
    }

    const auto object = m_bitmap->GetBitmapObject(&graphics);
    acceptChanges();
    {
        const ScopedInterpolation interpolation(graphics, m_interpolationMode);
        // The destination starts at the origin because the matrix carries the position. Giving the
        // position in both would move the picture twice.
        graphics.Render(object, RectF::FromSize(m_rect.Size()), m_sourceRect, m_color,
            Matrix3x3::Translation(m_rect.Position()) * state.transform);
    }
    drawChildren(graphics, state);
}

}
