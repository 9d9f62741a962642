/*
 * Describes an ellipse by its box. The box's position goes to the base class as the origin, so
 * bounds, fill and stroke use only its size and start at 0, 0.
 */
#pragma once

#include "ZorlinCore/Graphics/ShapeElement.h"

namespace Zorlin {

class EllipseElement : public ShapeElement {
public:
    /// The box that the ellipse is inscribed in.
    const RectF& GetRect() const { return m_rect; }
    void SetRect(const RectF& rect) { change(m_rect, rect); }

protected:
    Vector2 shapeOrigin() const override { return m_rect.Position(); }
    RectF shapeBounds() override { return RectF::FromSize(m_rect.Size()); }
    Ptr<RenderObject> createFill(Graphics2D& graphics) override;
    Ptr<RenderObject> createStroke(Graphics2D& graphics) override;

private:
    PolygonSet flatten() const;

    RectF m_rect;
};

}
