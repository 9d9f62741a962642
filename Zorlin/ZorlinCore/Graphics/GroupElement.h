#pragma once

#include "ZorlinCore/Graphics/GraphicsElement.h"

namespace Zorlin {

/// Holds children under a transform and an optional clip rectangle.
class GroupElement : public GraphicsElement {
public:
    /// Defined in ElementCache.h.
    template <typename Element>
    class ElementCache;

    const Matrix3x3& GetTransform() const { return m_transform; }
    void SetTransform(const Matrix3x3& transform) { change(m_transform, transform); }

    const RectF& GetClipRect() const { return m_clipRect; }
    bool IsClipEnabled() const { return m_clipEnabled; }
    /// `rect` is in the children's coordinates, so it moves with the group's transform.
    void SetClip(const RectF& rect, bool enabled = true);

    void Draw(Graphics2D& graphics, const DrawState& state) override;

protected:
    RectF measure(const DrawState& state) override;

private:
    Matrix3x3 m_transform;
    RectF m_clipRect;
    bool m_clipEnabled = false;
};

}
