/*
 * Keeps the cleaned polygons beside a copy in device space, which is recomputed only when the
 * transform differs from the last one. Prepare must follow any change of the sets, as it refreshes
 * that copy.
 */
#include "ZorlinCore/Graphics/Software/RenderObjectBitmap.h"

namespace Zorlin {

bool RenderObjectBitmap::Prepare(Graphics2D*)
{
    // The even-odd fill has no use for grouping and orientation, so only the cleaning is done.
    constexpr float epsilon = 0.001f;
    for (PolygonSet& set : m_sets) {
        for (Polygon& polygon : set.polygons)
            polygon.RemoveDuplicatePoints(epsilon);
        std::erase_if(set.polygons, [](const Polygon& polygon) { return polygon.points.empty(); });
        set.groupStarts.clear();
    }
    m_transformedSets = m_sets;
    // The copy is untransformed at this point, so the identity describes it truthfully and a first
    // request for that transform costs nothing.
    m_transform = Matrix3x3::Identity();
    m_changed = false;
    return true;
}

std::int64_t RenderObjectBitmap::GetPointCount() const
{
    std::int64_t count = 0;
    for (const PolygonSet& set : m_sets) {
        for (const Polygon& polygon : set.polygons)
            count += std::ssize(polygon.points);
    }
    return count;
}

const std::vector<PolygonSet>& RenderObjectBitmap::GetTransformedSets(const Matrix3x3& transform)
{
    if (transform == m_transform)
        return m_transformedSets;

    // Starting again from the prepared points keeps rounding errors from building up over
    // successive transforms.
    m_transformedSets = m_sets;
    m_transform = transform;
    for (PolygonSet& set : m_transformedSets) {
        for (Polygon& polygon : set.polygons) {
            for (Vector2& point : polygon.points)
                point = transform.TransformPoint(point);
        }
    }
    return m_transformedSets;
}

}
