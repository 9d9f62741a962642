#include "ZorlinCore/Graphics/ShapeElement.h"

#include "ZorlinCore/Graphics/Graphics2D.h"

namespace Zorlin {

RectF ShapeElement::measure(const DrawState& state)
{
    const Matrix3x3 transform = Matrix3x3::Translation(shapeOrigin()) * state.transform;
    return uniteWithChildren(outlinedBounds(shapeBounds(), transform), state);
}

void ShapeElement::Draw(Graphics2D& graphics, const DrawState& state)
{
    if (hasAnyChange())
        updateObjects(graphics);
    acceptChanges();
    if (!IsVisible())
        return;

    const Matrix3x3 transform = Matrix3x3::Translation(shapeOrigin()) * state.transform;
    if (m_fillObject)
        graphics.Render(m_fillObject, GetFillBrush(), transform);
    if (m_strokeObject)
        graphics.Render(m_strokeObject, GetStrokeBrush(), transform);
    drawChildren(graphics, state);
}

void ShapeElement::updateObjects(Graphics2D& graphics)
{
    if (GetFillBrush().color.a <= 0)
        m_fillObject = nullptr;
    else if (IsChanged() || !m_fillObject)
        m_fillObject = createFill(graphics);

    if (!GetStrokeStyle().HasOutline())
        m_strokeObject = nullptr;
    else if (IsChanged() || IsStrokeChanged())
        m_strokeObject = createStroke(graphics);
}

}
