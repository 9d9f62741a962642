/*
 * Turns a polygon set into runs of blended pixels by sweeping down its sample lines. Edges are cut
 * to the rows of the area and wait until the sweep reaches them; active ones are paired by x, and
 * each pair adds its coverage as steps between columns. When a row's lines are summed, the steps
 * become spans of constant alpha, blended into that row and the equal ones after it. Rows must be
 * visited downwards, since passed edges are dropped and x only steps forward.
 */
#include "ZorlinCore/Graphics/Software/PolygonFiller.h"

#include "ZorlinCore/Graphics/Saturate.h"
#include "ZorlinCore/Graphics/Software/Blend.h"

#include <algorithm>
#include <cmath>

namespace Zorlin {

namespace {

constexpr int LinesPerRow = 4;

/// Line n is sampled at y = (n + 0.5) / 4.
int firstLineFrom(float y)
{
    return SaturateToInt(std::ceil(LinesPerRow * y - 0.5f));
}

Fixed toFixed(float value)
{
    return Saturate(value * FixedOne, FixedLimit);
}

}

void PolygonFiller::Fill(const Surface& surface, const PolygonSet& set, Pixel color)
{
    m_area = surface.PixelsOfShape(set.GetBounds());
    if (m_area.IsEmpty() || color.a == 0)
        return;

    collectEdges(set);
    // Coverage that ends at the area's right edge steps down in the two columns beyond it.
    m_coverageSteps.resize(std::max<size_t>(m_coverageSteps.size(), m_area.width + 2));
    for (int row = m_area.y; row < m_area.Bottom();) {
        const int endRow = row + scanRowsFrom(row);
        resolveSpans(color);
        for (; row < endRow; ++row) {
            for (const Span& span : m_spans)
                BlendRun(surface.Run(span.x, row, span.length), span.color);
        }
    }
}

void PolygonFiller::collectEdges(const PolygonSet& set)
{
    m_waitingEdges.clear();
    m_activeEdges.clear();
    for (const Polygon& polygon : set.polygons) {
        if (polygon.points.size() < 3)
            continue;
        Vector2 previous = polygon.points.back();
        for (const Vector2 point : polygon.points)
            addEdge(std::exchange(previous, point), point);
    }
    // Descending order lets moveToLine take the next edge off the back.
    std::ranges::sort(m_waitingEdges, std::greater(), &Edge::firstLine);
}

void PolygonFiller::addEdge(Vector2 from, Vector2 to)
{
    if (from.y > to.y)
        std::swap(from, to);
    const int firstLine = std::max(firstLineFrom(from.y), m_area.y * LinesPerRow);
    const int endLine = std::min(firstLineFrom(to.y), m_area.Bottom() * LinesPerRow);
    // Level edges also leave here, as both their ends give the same line, so the slope never
    // divides by zero.
    if (firstLine >= endLine)
        return;

    const float slope = (to.x - from.x) / (to.y - from.y);
    // x is taken at the first line kept, so an edge that begins above the area enters at the right
    // place.
    const float firstY = (static_cast<float>(firstLine) + 0.5f) / LinesPerRow;
    m_waitingEdges.push_back(
        {firstLine, endLine, toFixed((firstY - from.y) * slope + from.x), toFixed(slope / LinesPerRow)});
}

/// Records the coverage of `row`, and returns how many rows from there on have that same coverage.
int PolygonFiller::scanRowsFrom(int row)
{
    const int firstLine = row * LinesPerRow;
    moveToLine(firstLine);
    // Ten unchanging lines give two equal rows; the two lines left over are scanned with the next
    // row. One pass of weight 4 stands for four equal lines.
    if (const int equalRows = countUnchangingLines(firstLine) / LinesPerRow; equalRows > 0) {
        scanLine(LinesPerRow);
        return equalRows;
    }

    scanLine(1);
    for (int line = firstLine + 1; line < firstLine + LinesPerRow; ++line) {
        moveToLine(line);
        scanLine(1);
    }
    return 1;
}

void PolygonFiller::moveToLine(int line)
{
    std::erase_if(m_activeEdges, [line](const Edge& edge) { return edge.endLine <= line; });
    while (!m_waitingEdges.empty() && m_waitingEdges.back().firstLine <= line) {
        m_activeEdges.push_back(m_waitingEdges.back());
        m_waitingEdges.pop_back();
    }
    // The order rarely changes from one line to the next.
    if (!std::ranges::is_sorted(m_activeEdges, {}, &Edge::x))
        std::ranges::sort(m_activeEdges, {}, &Edge::x);
}

int PolygonFiller::countUnchangingLines(int line) const
{
    int nextChange = m_waitingEdges.empty() ? m_area.Bottom() * LinesPerRow : m_waitingEdges.back().firstLine;
    for (const Edge& edge : m_activeEdges) {
        if (edge.step != 0)
            return 0;
        nextChange = std::min(nextChange, edge.endLine);
    }
    return nextChange - line;
}

void PolygonFiller::scanLine(int weight)
{
    // Sorted by x, the shape's inside lies between the first and second edge, the third and
    // fourth, and so on. A line with an odd count adds no coverage, yet its edges still step.
    if (m_activeEdges.size() % 2 == 0) {
        for (size_t index = 0; index < m_activeEdges.size(); index += 2)
            addCoverage(m_activeEdges[index].x, m_activeEdges[index + 1].x, weight);
    }
    for (Edge& edge : m_activeEdges)
        edge.x += edge.step;
}

void PolygonFiller::addCoverage(Fixed left, Fixed right, int weight)
{
    left = std::max<Fixed>(left - m_area.x * FixedOne, 0);
    right = std::min(right - m_area.x * FixedOne, m_area.width * FixedOne);
    if (left >= right)
        return;

    const int first = FloorOf(left);
    const int last = FloorOf(right);
    if (first == last) {
        const int coverage = CoverageOf(right - left) * weight;
        addCoverageStep(first, coverage);
        addCoverageStep(first + 1, -coverage);
        return;
    }
    // From 1.5 to 4.25 with weight 1, head is 127, full 255 and tail 63. The steps are +127 at
    // column 1, +128 at 2, -192 at 4 and -63 at 5, which sum to zero.
    const int head = CoverageOf(FixedOne - FractionOf(left)) * weight;
    const int full = CoverageOf(FixedOne) * weight;
    const int tail = CoverageOf(FractionOf(right)) * weight;
    addCoverageStep(first, head);
    addCoverageStep(first + 1, full - head);
    addCoverageStep(last, tail - full);
    addCoverageStep(last + 1, -tail);
}

inline void PolygonFiller::addCoverageStep(int column, int change)
{
    // A column whose steps cancel and then change again is listed twice, which resolveSpans
    // tolerates.
    if (m_coverageSteps[column] == 0 && change != 0)
        m_steppedColumns.push_back(column);
    m_coverageSteps[column] += change;
}

void PolygonFiller::resolveSpans(Pixel color)
{
    std::ranges::sort(m_steppedColumns);
    m_spans.clear();
    int coverage = 0;
    int start = 0;
    for (const int column : m_steppedColumns) {
        // Coverage reaches at most 4 x 255 = 1020. With coverage 508 and a colour alpha of 128,
        // this gives 127 x 128 / 255 = 63.
        const auto alpha = static_cast<std::uint8_t>(coverage / LinesPerRow * color.a / 255);
        if (alpha > 0 && column > start)
            m_spans.push_back({m_area.x + start, column - start, {color.b, color.g, color.r, alpha}});
        // Taking the step also zeroes it for the next row. A repeated column then adds nothing,
        // and has no length because it equals the start.
        coverage += std::exchange(m_coverageSteps[column], 0);
        start = column;
    }
    m_steppedColumns.clear();
}

}
