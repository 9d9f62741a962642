#pragma once

#include "ZorlinCore/Graphics/GraphicsElement.h"
#include "ZorlinCore/Graphics/RenderObject.h"

namespace Zorlin {

/// An element that paints a fill and an outline, and keeps the device objects of both until its geometry changes.
class ShapeElement : public GraphicsElement {
public:
    void Draw(Graphics2D& graphics, const DrawState& state) override;

protected:
    RectF measure(const DrawState& state) override;

    /// Where the origin of the shape's own coordinates lies.
    virtual Vector2 shapeOrigin() const = 0;

    /// These three are in the shape's own coordinates. An object is null when there is nothing to paint.
    virtual RectF shapeBounds() = 0;
    virtual Ptr<RenderObject> createFill(Graphics2D& graphics) = 0;
    virtual Ptr<RenderObject> createStroke(Graphics2D& graphics) = 0;

private:
    void updateObjects(Graphics2D& graphics);

    Ptr<RenderObject> m_fillObject;
    Ptr<RenderObject> m_strokeObject;
};

}
