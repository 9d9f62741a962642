/*
 * Works out which pixels a drawing call may touch, by cutting its bounds to the clip and then to
 * the writable area.
 */
#include "ZorlinCore/Graphics/Software/Surface.h"

#include <cmath>

namespace Zorlin {

namespace {

// May count one pixel too many, but not too few: from 0.6 with length 1.5 it gives 3, for pixels 0
// to 2.
int pixelCount(float start, float length)
{
    const bool spillsOver = start + length > std::trunc(start) + std::trunc(length);
    return static_cast<int>(length) + (spillsOver ? 2 : 1);
}

}

RectI Surface::PixelsOfShape(const RectF& bounds) const
{
    if (!std::isfinite(bounds.Right()) || !std::isfinite(bounds.Bottom()))
        return {};
    const RectF visible = RectF::Intersect(m_clip, bounds);
    if (visible.IsEmpty())
        return {};

    const Vector2I origin = visible.Position().As<int>();
    return RectI::Intersect(
        {origin.x, origin.y, pixelCount(visible.x, visible.width), pixelCount(visible.y, visible.height)}, m_writable);
}

RectI Surface::PixelsOfBlock(const RectF& block) const
{
    // The clip lies within the target, so truncating is rounding down.
    const Vector2I start = m_clip.Position().As<int>();
    // Both edges are truncated before subtracting. A clip from 1.6 to 4.2 gives 3 columns, where
    // truncating its width of 2.6 would give 2.
    const Vector2I end = Vector2{m_clip.Right(), m_clip.Bottom()}.As<int>();
    const RectI clip = RectI::Intersect({start.x, start.y, end.x - start.x, end.y - start.y}, m_writable);
    return RectF::Intersect(block, clip.As<float>()).As<int>();
}

}
