/*
 * Turns shapes into the polygons that cover their outlines. Closed polygons become two rings and
 * open ones a single ribbon, both made by shifting vertices along edge normals. A positive
 * distance moves to the left of the direction of travel as seen on screen, which is outwards for a
 * clockwise polygon.
 */
#include "ZorlinCore/Graphics/Outline.h"

#include <algorithm>
#include <cmath>

namespace Zorlin {

namespace {

constexpr float OutlineEpsilon = 0.1f;
// Caps a sharp corner's reach at 1 / 0.25 = 4 times the offset distance.
constexpr float MiterLimit = 0.25f;
/// Below this length the sum of two unit vectors is rounding noise and has no direction.
constexpr float StraightTolerance = 1e-3f;

float dot(Vector2 a, Vector2 b)
{
    return a.x * b.x + a.y * b.y;
}

float length(Vector2 vector)
{
    return std::sqrt(dot(vector, vector));
}

Vector2 unit(Vector2 vector)
{
    const float size = length(vector);
    // A zero vector is returned as it is, which avoids dividing by zero.
    return size == 0 ? vector : vector / size;
}

Vector2 normal(Vector2 from, Vector2 to)
{
    return unit({to.y - from.y, from.x - to.x});
}

Polygon reversed(Polygon polygon)
{
    std::ranges::reverse(polygon.points);
    return polygon;
}

void appendRings(std::vector<Polygon>& rings, const Polygon& polygon, const StrokeStyle& style)
{
    const auto ringAt = [&](float distance) { return distance == 0 ? polygon : OffsetPolygon(polygon, distance); };
    const float outset = style.GetOutset();
    rings.push_back(ringAt(outset));
    // The second ring runs the other way, so under a nonzero fill the windings cancel inside it.
    // An outset of 2 with width 4 puts the rings at +2 and -2.
    rings.push_back(reversed(ringAt(outset - style.width)));
}

// Goes along one side and back along the other: (0, 0)-(10, 0) with width 4 gives (0, -2), (10,
// -2), (10, 2), (0, 2). The alignment plays no part.
Polygon ribbonAlong(const Polygon& line, float width)
{
    Polygon ribbon = OffsetPolygon(line, width / 2);
    const Polygon back = OffsetPolygon(line, -width / 2);
    ribbon.points.insert(ribbon.points.end(), back.points.rbegin(), back.points.rend());
    return ribbon;
}

}

std::optional<Vector2> OffsetVertex(Vector2 next, Vector2 current, Vector2 previous, float distance, float limit)
{
    if (current == previous || current == next)
        return std::nullopt;

    const Vector2 edgeNormal = normal(current, next);
    const Vector2 sum = unit(current - previous) + unit(current - next);
    if (length(sum) < StraightTolerance)
        return current + edgeNormal * distance;

    const Vector2 bisector = unit(sum);
    const float cosine = dot(bisector, edgeNormal);
    // A line that turns straight back has its bisector along the edge, so neither side is favoured
    // and the vertex stays.
    if (cosine == 0)
        return current;
    // Dividing by the cosine keeps both edges at the full distance: corner (10, 0) of a clockwise
    // square moves to (12, -2) for distance 2. The sign handles corners that bend the other way.
    return current + bisector * distance / std::copysign(std::max(std::abs(cosine), limit), cosine);
}

Polygon OffsetPolygon(const Polygon& polygon, float distance)
{
    const auto& points = polygon.points;
    const size_t count = points.size();
    if (count < 2)
        return polygon;

    // Two points have no corner between them even when closed, so both are treated as ends.
    const bool hasEnds = !polygon.closed || count == 2;
    Polygon result{{}, polygon.closed};
    for (size_t index = 0; index < count; ++index) {
        const Vector2 previous = points[(index + count - 1) % count];
        const Vector2 current = points[index];
        const Vector2 next = points[(index + 1) % count];
        if (hasEnds && index == 0)
            result.points.push_back(current + normal(current, next) * distance);
        else if (hasEnds && index == count - 1)
            result.points.push_back(current + normal(previous, current) * distance);
        else if (const auto vertex = OffsetVertex(next, current, previous, distance, MiterLimit))
            result.points.push_back(*vertex);
    }
    return result;
}

PolygonSet BuildOutline(PolygonSet shape, const StrokeStyle& style)
{
    shape.Prepare(OutlineEpsilon);
    PolygonSet outline;
    for (const Polygon& polygon : shape.polygons) {
        if (polygon.closed)
            appendRings(outline.polygons, polygon, style);
        else
            outline.polygons.push_back(ribbonAlong(polygon, style.width));
    }
    return outline;
}

}
