#pragma once

#include "ZorlinCore/Graphics/ShapeElement.h"

namespace Zorlin {

class RectElement : public ShapeElement {
public:
    const RectF& GetRect() const { return m_rect; }
    void SetRect(const RectF& rect) { change(m_rect, rect); }

    /// Limited to half the shorter side when drawn.
    float GetCornerRadius() const { return m_cornerRadius; }
    void SetCornerRadius(float radius) { change(m_cornerRadius, radius); }

protected:
    Vector2 shapeOrigin() const override { return m_rect.Position(); }
    RectF shapeBounds() override { return RectF::FromSize(m_rect.Size()); }
    Ptr<RenderObject> createFill(Graphics2D& graphics) override;
    Ptr<RenderObject> createStroke(Graphics2D& graphics) override;

private:
    float drawnRadius() const;

    RectF m_rect;
    float m_cornerRadius = 0;
};

}
