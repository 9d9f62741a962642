/*
 * Composes the group's transform with the incoming state and hands the result to the children, for
 * measuring and drawing alike.
 */
#include "ZorlinCore/Graphics/GroupElement.h"

#include "ZorlinCore/Graphics/Graphics2D.h"

#include <optional>

namespace Zorlin {

void GroupElement::SetClip(const RectF& rect, bool enabled)
{
    change(m_clipRect, rect);
    change(m_clipEnabled, enabled);
}

RectF GroupElement::measure(const DrawState& state)
{
    const DrawState inner = state.Nested(m_transform);
    // Removed children are measured too, so their area stays in the bounds until the next commit.
    const RectF bounds = uniteWithRemovedChildren(uniteWithChildren({}, inner), inner);
    return m_clipEnabled ? RectF::Intersect(bounds, Matrix3x3::TransformRect(inner.transform, m_clipRect)) : bounds;
}

void GroupElement::Draw(Graphics2D& graphics, const DrawState& state)
{
    acceptChanges();
    if (!IsVisible())
        return;

    const DrawState inner = state.Nested(m_transform);
    // Declared outside the condition so that the clip lasts until the children are drawn.
    std::optional<ScopedClip> clip;
    if (m_clipEnabled)
        clip.emplace(graphics, m_clipRect, inner.transform);
    drawChildren(graphics, inner);
}

}
