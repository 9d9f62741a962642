/*
 * Records figures as lists of segments and turns them into polygons on request. BeginFigure opens
 * a figure, the segment calls append to it through openFigure, and EndFigure seals it; m_began
 * tells whether one is open. Copied paths share figure objects, and openFigure clones a shared one
 * before it is written to. Flatten needs at least one figure and none open, and it samples curves
 * only then, so the stored segments stay exact.
 */
#include "ZorlinCore/Graphics/GraphicsPath.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace Zorlin {

namespace {

constexpr float MinimumCornerRadius = 1.5f;
constexpr float FlattenEpsilon = 0.01f;
constexpr int CubicSampleCount = 20;
/// Far more than any screen can show; it keeps an absurd radius from exhausting the memory.
constexpr float MaxArcSampleCount = 1 << 20;

// Evaluates the Bezier polynomial at a fixed 20 steps, whatever the precision, then adds the exact
// end. At t = 0.5 the start, the two controls and the end weigh 1/8, 3/8, 3/8 and 1/8. The first
// sample repeats the start point that is already in the list.
void appendCubic(std::vector<Vector2>& points, const GraphicsPath::Segment& cubic)
{
    // A copy, not a reference, because push_back may move the vector's storage.
    const Vector2 start = points.back();
    for (int sample = 0; sample < CubicSampleCount; ++sample) {
        const float t = static_cast<float>(sample) / CubicSampleCount;
        const float u = 1 - t;
        points.push_back(cubic.point * (t * t * t) + cubic.control2 * (3 * t * t * u) + cubic.control1 * (3 * t * u * u)
            + start * (u * u * u));
    }
    points.push_back(cubic.point);
}

template <typename Real>
Vector2 pointOnArc(const GraphicsPath::Segment& arc, Real angle)
{
    return {static_cast<float>(std::cos(angle) * arc.radius.x + arc.point.x),
        static_cast<float>(std::sin(angle) * arc.radius.y + arc.point.y)};
}

// Spaces the samples by the larger radius. A quarter turn of radius 10 at precision 1 is about
// 15.7 long, which gives floor(7.85) = 7 samples plus the end point. A negative sweep runs
// backwards through the same count.
void appendArc(std::vector<Vector2>& points, const GraphicsPath::Segment& arc, float precision)
{
    const float sweep = arc.endAngle - arc.startAngle;
    const float length = std::abs(std::max(arc.radius.x, arc.radius.y) * sweep);
    const float sampleCount = std::min(std::floor(length / (2 * precision)), MaxArcSampleCount);
    // An arc too short for one sample skips the loop, and with it the division by zero, and adds
    // only its end point.
    for (double sample = 0; sample < sampleCount; ++sample)
        points.push_back(pointOnArc(arc, arc.startAngle + sample * (sweep / sampleCount)));
    points.push_back(pointOnArc(arc, arc.endAngle));
}

Polygon flattenFigure(const GraphicsPath::Figure& figure, float precision)
{
    Polygon polygon{{}, figure.closed};
    for (const auto& segment : figure.segments) {
        switch (segment.kind) {
        case GraphicsPath::SegmentKind::Start:
        case GraphicsPath::SegmentKind::Line:
            polygon.points.push_back(segment.point);
            break;
        case GraphicsPath::SegmentKind::Cubic:
            appendCubic(polygon.points, segment);
            break;
        case GraphicsPath::SegmentKind::Arc:
            // The arc does not start from the previous point; a straight edge joins that point to
            // the arc's first sample.
            appendArc(polygon.points, segment, precision);
            break;
        }
    }
    return polygon;
}

}

void GraphicsPath::BeginFigure(Vector2 point)
{
    if (m_began)
        throw InvalidOperationException("path is already began");
    auto figure = MakePtr<Figure>();
    figure->segments.push_back({.kind = SegmentKind::Start, .point = point});
    m_figures.push_back(std::move(figure));
    m_began = true;
}

void GraphicsPath::EndFigure(bool closed)
{
    // Goes through openFigure so that closing, like adding a segment, stays invisible to copies
    // that share the figure.
    openFigure().closed = closed;
    m_began = false;
}

bool GraphicsPath::LineTo(Vector2 point)
{
    openFigure().segments.push_back({.kind = SegmentKind::Line, .point = point});
    return true;
}

bool GraphicsPath::BezierTo(Vector2 control1, Vector2 control2, Vector2 end)
{
    openFigure().segments.push_back(
        {.kind = SegmentKind::Cubic, .point = end, .control1 = control1, .control2 = control2});
    return true;
}

bool GraphicsPath::Arc(Vector2 center, float radius, float startAngle, float endAngle)
{
    return Arc(center, radius, radius, startAngle, endAngle);
}

bool GraphicsPath::Arc(Vector2 center, float radiusX, float radiusY, float startAngle, float endAngle)
{
    openFigure().segments.push_back({.kind = SegmentKind::Arc,
        .point = center,
        .radius = {radiusX, radiusY},
        .startAngle = startAngle,
        .endAngle = endAngle});
    return true;
}

bool GraphicsPath::AddRoundRect(const RectF& rect, float radius)
{
    const float right = rect.Right();
    const float bottom = rect.Bottom();
    if (radius >= MinimumCornerRadius) {
        // Only the corners are stored, clockwise from the top edge, and the straight sides appear
        // between them. For a 100 x 50 rectangle at the origin with radius 10, the path starts at
        // (10, 0) and the first arc, centred at (90, 10), runs from (90, 0) to (100, 10).
        BeginFigure({rect.x + radius, rect.y});
        Arc({right - radius, rect.y + radius}, radius, 1.5f * Pi, 2 * Pi);
        Arc({right - radius, bottom - radius}, radius, 0, Pi / 2);
        Arc({rect.x + radius, bottom - radius}, radius, Pi / 2, Pi);
        Arc({rect.x + radius, rect.y + radius}, radius, Pi, 1.5f * Pi);
    } else {
        BeginFigure(rect.Position());
        LineTo({right, rect.y});
        LineTo({right, bottom});
        LineTo({rect.x, bottom});
    }
    EndFigure(true);
    return true;
}

void GraphicsPath::SetFigures(const GraphicsPath& other)
{
    m_figures = other.m_figures;
    // Any figure that was open here went with the old list, so building resumes with BeginFigure.
    m_began = false;
}

bool GraphicsPath::Equals(const GraphicsPath& other) const
{
    // Compares contents in order with exact float equality, so separately built paths can be
    // equal.
    return std::ranges::equal(m_figures, other.m_figures, [](const Ptr<Figure>& a, const Ptr<Figure>& b) {
        return a->closed == b->closed && a->segments == b->segments;
    });
}

PolygonSet GraphicsPath::Flatten(float precision) const
{
    if (m_began)
        throw InvalidOperationException("path is not closed");
    if (m_figures.empty())
        throw InvalidOperationException("figure is empty");
    if (precision <= 0)
        throw InvalidOperationException("precision is too small");

    PolygonSet set;
    for (const auto& figure : m_figures)
        set.polygons.push_back(flattenFigure(*figure, precision));
    set.Prepare(FlattenEpsilon);
    return set;
}

GraphicsPath::Figure& GraphicsPath::openFigure()
{
    if (!m_began)
        throw InvalidOperationException("path is not began");
    // A copy of the path that was made while the figure was open must not see it grow.
    Ptr<Figure>& figure = m_figures.back();
    // One reference belongs to this path, so a higher count means another holder; the clone
    // replaces only this path's pointer.
    if (figure->GetReferenceCount() > 1)
        figure = MakePtr<Figure>(*figure);
    return *figure;
}

}
