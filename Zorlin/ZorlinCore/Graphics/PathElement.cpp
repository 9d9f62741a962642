#include "ZorlinCore/Graphics/PathElement.h"

#include "ZorlinCore/Graphics/Graphics2D.h"

namespace Zorlin {

void PathElement::SetPath(const GraphicsPath& path)
{
    if (m_path.Equals(path))
        return;
    m_path.SetFigures(path);
    m_polygonsValid = false;
    markChanged();
}

void PathElement::UpdatePolygons()
{
    if (m_polygonsValid)
        return;
    m_polygons = m_path.IsEmpty() ? PolygonSet{} : m_path.Flatten(GraphicsPath::DefaultPrecision);
    m_polygonBounds = m_polygons.GetBounds();
    m_polygonsValid = true;
}

RectF PathElement::shapeBounds()
{
    UpdatePolygons();
    return m_polygonBounds;
}

Ptr<RenderObject> PathElement::createFill(Graphics2D& graphics)
{
    UpdatePolygons();
    return m_path.IsEmpty() ? nullptr : graphics.CreateFillObject(m_polygons);
}

Ptr<RenderObject> PathElement::createStroke(Graphics2D& graphics)
{
    UpdatePolygons();
    return m_path.IsEmpty() ? nullptr : graphics.CreateStrokeObject(m_polygons, GetStrokeStyle());
}

}
