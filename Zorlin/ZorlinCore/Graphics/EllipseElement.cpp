/*
 * Builds the fill and the outline of an ellipse from one flattened path, in coordinates relative
 * to the corner of its box.
 */
#include "ZorlinCore/Graphics/EllipseElement.h"

#include "ZorlinCore/Graphics/Graphics2D.h"
#include "ZorlinCore/Graphics/GraphicsPath.h"

namespace Zorlin {

Ptr<RenderObject> EllipseElement::createFill(Graphics2D& graphics)
{
    return graphics.CreateFillObject(flatten());
}

Ptr<RenderObject> EllipseElement::createStroke(Graphics2D& graphics)
{
    return graphics.CreateStrokeObject(flatten(), GetStrokeStyle());
}

PolygonSet EllipseElement::flatten() const
{
    const Vector2 radius{m_rect.width / 2, m_rect.height / 2};
    GraphicsPath path;
    // Starts at the rightmost point, where the arc's angle 0 lies, so no line joins them.
    path.BeginFigure({m_rect.width, radius.y});
    path.Arc(radius, radius.x, radius.y, 0, 2 * GraphicsPath::Pi);
    path.EndFigure(true);
    return path.Flatten(GraphicsPath::DefaultPrecision);
}

}
