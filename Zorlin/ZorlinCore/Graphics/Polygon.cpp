#include "ZorlinCore/Graphics/Polygon.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zorlin {

namespace {

bool liesBetween(float value, float a, float b)
{
    return value >= std::min(a, b) && value <= std::max(a, b);
}

/// Whether the outline keeps rising, or keeps falling, through `vertex`.
bool passesThrough(Vector2 before, Vector2 vertex, Vector2 after)
{
    return (before.y < vertex.y && vertex.y < after.y) || (before.y > vertex.y && vertex.y > after.y);
}

float crossingAt(float y, Vector2 from, Vector2 to)
{
    if (from.y > to.y)
        std::swap(from, to);
    return from.x + (y - from.y) * (to.x - from.x) / (to.y - from.y);
}

}

float Polygon::RayDistance(Vector2 point) const
{
    const size_t count = points.size();
    if (count < 3)
        return 0;

    bool inside = false;
    float nearest = std::numeric_limits<float>::max();
    for (size_t index = 0; index < count; ++index) {
        const Vector2 from = points[index];
        const Vector2 to = points[(index + 1) % count];
        if (!liesBetween(point.y, from.y, to.y))
            continue;
        if (from.y == to.y) {
            if (liesBetween(point.x, from.x, to.x))
                return 1;
            continue;
        }
        // Such a vertex is counted once, by the next edge.
        if (point.y == to.y && passesThrough(from, to, points[(index + 2) % count]))
            continue;
        if (const float x = crossingAt(point.y, from, to); point.x <= x) {
            inside = !inside;
            nearest = std::min(nearest, x - point.x);
        }
    }
    return inside ? nearest : -1;
}

float Polygon::GetSignedArea() const
{
    // In floats, the products of far-off coordinates would drown the area of a small polygon.
    double twiceArea = 0;
    for (size_t index = 0; index < points.size(); ++index) {
        const auto from = points[index].As<double>();
        const auto to = points[(index + 1) % points.size()].As<double>();
        twiceArea += from.x * to.y - to.x * from.y;
    }
    return static_cast<float>(twiceArea / 2);
}

void Polygon::RemoveDuplicatePoints(float epsilon)
{
    size_t kept = 0;
    for (size_t index = 0; index < points.size(); ++index) {
        const Vector2 point = points[index];
        // The last point is followed by the first that was kept, which may be itself.
        points[kept] = point;
        const Vector2 gap = (index + 1 < points.size() ? points[index + 1] : points.front()) - point;
        if (!(std::abs(gap.x) < epsilon && std::abs(gap.y) < epsilon))
            ++kept;
    }
    points.resize(kept);
}

}
