#pragma once

#include "ZorlinCore/Graphics/GraphicsPath.h"
#include "ZorlinCore/Graphics/ShapeElement.h"

namespace Zorlin {

class PathElement : public ShapeElement {
public:
    const GraphicsPath& GetPath() const { return m_path; }
    void SetPath(const GraphicsPath& path);

    /// Flattens the path unless that is done already.
    void UpdatePolygons();

protected:
    Vector2 shapeOrigin() const override { return {}; }
    RectF shapeBounds() override;
    Ptr<RenderObject> createFill(Graphics2D& graphics) override;
    Ptr<RenderObject> createStroke(Graphics2D& graphics) override;

private:
    GraphicsPath m_path;
    bool m_polygonsValid = false;
    PolygonSet m_polygons;
    RectF m_polygonBounds;
};

}
