#include "ZorlinCore/Graphics/PolygonSet.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zorlin {

namespace {

/// Where a polygon's first point lies among the other polygons.
struct Nesting {
    bool isHole = false;
    size_t parent = 0;
    float parentDistance = std::numeric_limits<float>::max();

    void AddContainer(size_t container, float distance)
    {
        isHole = !isHole;
        if (distance < parentDistance) {
            parent = container;
            parentDistance = distance;
        }
    }
};

struct Probe {
    Vector2 point;
    size_t polygon;
};

float heightOf(const Probe& probe)
{
    return probe.point.y;
}

std::vector<Probe> firstPointsFromTop(const std::vector<Polygon>& polygons)
{
    std::vector<Probe> probes;
    for (size_t index = 0; index < polygons.size(); ++index) {
        const auto& points = polygons[index].points;
        if (!points.empty() && !std::isnan(points.front().y))
            probes.push_back({points.front(), index});
    }
    std::ranges::sort(probes, {}, heightOf);
    return probes;
}

/// The box outside which the polygon contains no point. One of fewer than three points counts as containing all.
RectF reachOf(const Polygon& polygon)
{
    constexpr float far = std::numeric_limits<float>::max() / 2;
    // The slack covers the rounding of the box's right and bottom edges.
    constexpr float slack = 0.01f;
    return polygon.points.size() < 3 ? RectF{}.Inflated(far) : BoundsOfPoints(polygon.points).Inflated(slack);
}

/// Casts rays only from the points within a polygon's reach, so that many separate figures stay cheap.
std::vector<Nesting> findNesting(const std::vector<Polygon>& polygons)
{
    std::vector<Nesting> nesting(polygons.size());
    const auto probes = firstPointsFromTop(polygons);
    for (size_t container = 0; container < polygons.size(); ++container) {
        const RectF reach = reachOf(polygons[container]);
        auto probe = std::ranges::lower_bound(probes, reach.y, {}, heightOf);
        for (; probe != probes.end() && probe->point.y <= reach.Bottom(); ++probe) {
            if (probe->polygon == container || !reach.Contains(probe->point))
                continue;
            if (const float distance = polygons[container].RayDistance(probe->point); distance >= 0)
                nesting[probe->polygon].AddContainer(container, distance);
        }
    }
    return nesting;
}

Polygon oriented(Polygon polygon, bool isHole)
{
    const float area = polygon.GetSignedArea();
    if (isHole ? area > 0 : area < 0)
        std::ranges::reverse(polygon.points);
    return polygon;
}

}

void PolygonSet::Prepare(float epsilon)
{
    for (Polygon& polygon : polygons)
        polygon.RemoveDuplicatePoints(epsilon);

    const auto nesting = findNesting(polygons);
    std::vector<size_t> outers;
    std::vector<std::vector<size_t>> holesOf(polygons.size());
    for (size_t index = 0; index < polygons.size(); ++index) {
        if (nesting[index].isHole)
            holesOf[nesting[index].parent].push_back(index);
        else if (!polygons[index].points.empty() || polygons.size() == 1)
            outers.push_back(index);
    }

    std::vector<Polygon> grouped;
    groupStarts.clear();
    for (const size_t outer : outers) {
        groupStarts.push_back(grouped.size());
        grouped.push_back(oriented(std::move(polygons[outer]), false));
        for (const size_t hole : holesOf[outer])
            grouped.push_back(oriented(std::move(polygons[hole]), true));
    }
    polygons = std::move(grouped);
}

RectF PolygonSet::GetBounds() const
{
    if (polygons.empty() || polygons.front().points.empty())
        return {};

    Vector2 low = polygons.front().points.front();
    Vector2 high = low;
    for (const Polygon& polygon : polygons) {
        for (const Vector2 point : polygon.points) {
            low = {std::min(low.x, point.x), std::min(low.y, point.y)};
            high = {std::max(high.x, point.x), std::max(high.y, point.y)};
        }
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

}
