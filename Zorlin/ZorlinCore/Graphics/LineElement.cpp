/*
 * Builds the stroke relative to the start point and moves it into place when rendering, so a line
 * shifted from (0, 0)-(10, 0) to (5, 5)-(15, 5) reuses its object.
 */
#include "ZorlinCore/Graphics/LineElement.h"

#include "ZorlinCore/Graphics/Graphics2D.h"

namespace Zorlin {

RectF LineElement::measure(const DrawState& state)
{
    return uniteWithChildren(outlinedBounds(BoundsOfPoints(std::array{m_start, m_end}), state.transform), state);
}

void LineElement::Draw(Graphics2D& graphics, const DrawState& state)
{
    // Must come before acceptChanges, which lowers the stroke flag that updateStroke reads.
    updateStroke(graphics);
    acceptChanges();
    if (!IsVisible())
        return;

    if (m_strokeObject)
        graphics.Render(m_strokeObject, GetStrokeBrush(), Matrix3x3::Translation(m_start) * state.transform);
    drawChildren(graphics, state);
}

void LineElement::updateStroke(Graphics2D& graphics)
{
    const Vector2 delta = m_end - m_start;
    if (delta == m_builtDelta && !IsStrokeChanged())
        return;
    const Polygon line{.points = {Vector2{}, delta}, .closed = false};
    m_strokeObject = graphics.CreateStrokeObject({.polygons = {line}}, GetStrokeStyle());
    m_builtDelta = delta;
}

}
