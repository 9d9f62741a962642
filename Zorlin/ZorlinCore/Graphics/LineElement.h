#pragma once

#include "ZorlinCore/Graphics/GraphicsElement.h"
#include "ZorlinCore/Graphics/RenderObject.h"

namespace Zorlin {

/// A straight line, painted with the stroke brush. It shows only once it has a stroke width.
class LineElement : public GraphicsElement {
public:
    Vector2 GetStart() const { return m_start; }
    void SetStart(Vector2 start) { change(m_start, start); }

    Vector2 GetEnd() const { return m_end; }
    void SetEnd(Vector2 end) { change(m_end, end); }

    void Draw(Graphics2D& graphics, const DrawState& state) override;

protected:
    RectF measure(const DrawState& state) override;

private:
    void updateStroke(Graphics2D& graphics);

    Vector2 m_start;
    Vector2 m_end;
    /// The end that the stroke object was built for, relative to the start. Moving the line keeps the object.
    Vector2 m_builtDelta;
    Ptr<RenderObject> m_strokeObject;
};

}
