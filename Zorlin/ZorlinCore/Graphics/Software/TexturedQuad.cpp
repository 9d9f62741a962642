/*
 * Maps each row of pixels to a run of texture samples. The constructor prepares, for each side of
 * the quad, its x and texel position at the first row and their change per row. GetSpan finds the
 * two sides that cross a row, and spanBetween turns the gap between them into whole columns, cut
 * to the area and the texture. Nothing changes after construction, so rows can be asked for in any
 * order.
 */
#include "ZorlinCore/Graphics/Software/TexturedQuad.h"

#include "ZorlinCore/Graphics/Saturate.h"

#include <algorithm>
#include <cmath>

namespace Zorlin {

namespace {

Fixed toFixed(float value)
{
    return Saturate(std::round(value * FixedOne), FixedLimit);
}

TexturePoint toFixed(Vector2 point)
{
    return {toFixed(point.x), toFixed(point.y)};
}

int firstRowFrom(float y)
{
    // The first row whose middle is at or below y: 2.5 gives row 2, and 2.6 gives row 3.
    return SaturateToInt(std::ceil(y - 0.5f));
}

/// For a positive divisor.
Fixed divideDown(Fixed dividend, Fixed divisor)
{
    // Division truncates towards zero, so a negative remainder means one less: -7 / 2 gives -3,
    // corrected to -4.
    return dividend / divisor - (dividend % divisor < 0 ? 1 : 0);
}

/// The numbers of a span's pixels, both inclusive.
struct IndexRange {
    Fixed first;
    Fixed last;

    /// Keeps the indices n for which `start` + n x `step` lies within `texelCount` texels.
    void KeepWithin(int texelCount, Fixed start, Fixed step)
    {
        const Fixed limit = texelCount * FixedOne - 1;
        // Mirroring the positions within the texture turns a falling walk into a rising one with
        // the same valid indices.
        if (step < 0) {
            start = limit - start;
            step = -step;
        }
        if (step > 0) {
            // Negating the rounded-down quotient rounds up. In a texture 4 texels wide, a start of
            // -1.5 and a step of 1 keep indices 2 to 5, at 0.5 to 3.5.
            first = std::max(first, -divideDown(start, step));
            last = std::min(last, divideDown(limit - start, step));
        } else if (start < 0 || start > limit) {
            last = first - 1;
        }
    }
};

}

bool TexturedQuad::IsInRange(const Corners& corners)
{
    // Comparisons with NaN are false, so a corner that is not a number is refused too.
    return std::ranges::all_of(corners, [](Vector2 corner) {
        constexpr float limit = static_cast<float>(FixedLimit) / FixedOne;
        return std::abs(corner.x) < limit && std::abs(corner.y) < limit;
    });
}

TexturedQuad::TexturedQuad(const Corners& corners, const Corners& texels, SizeI textureSize, const RectI& area)
    : m_textureSize(textureSize)
    , m_area(area)
{
    for (size_t index = 0; index < corners.size(); ++index) {
        size_t upper = index;
        size_t lower = (index + 1) % corners.size();
        if (corners[upper].y > corners[lower].y)
            std::swap(upper, lower);

        Edge& edge = m_edges[index];
        edge.firstRow = std::max(firstRowFrom(corners[upper].y), area.y);
        edge.endRow = firstRowFrom(corners[lower].y);
        // Level sides end here, before the division by their height. Their empty row range keeps
        // GetSpan from using them.
        if (edge.firstRow >= edge.endRow)
            continue;

        const Vector2 extent = corners[lower] - corners[upper];
        const float slope = extent.x / extent.y;
        const Vector2 texelSlope = (texels[lower] - texels[upper]) / extent.y;
        const float descent = static_cast<float>(edge.firstRow) + 0.5f - corners[upper].y;
        edge.first = {toFixed(descent * slope + corners[upper].x), toFixed(texelSlope * descent + texels[upper])};
        edge.step = {toFixed(slope), toFixed(texelSlope)};
    }
}

std::optional<TexturedQuad::Span> TexturedQuad::GetSpan(int row) const
{
    // A convex shape meets a row twice or not at all.
    std::optional<Crossing> other;
    for (const Edge& edge : m_edges) {
        if (row < edge.firstRow || row >= edge.endRow)
            continue;
        const Fixed descent = row - edge.firstRow;
        const Crossing crossing{edge.first.x + edge.step.x * descent, edge.first.texel + edge.step.texel * descent};
        if (other)
            return other->x < crossing.x ? spanBetween(*other, crossing) : spanBetween(crossing, *other);
        other = crossing;
    }
    return std::nullopt;
}

std::optional<TexturedQuad::Span> TexturedQuad::spanBetween(const Crossing& left, const Crossing& right) const
{
    const int partialColumn = FloorOf(right.x);
    const int partialCoverage = CoverageOf(FractionOf(right.x));
    // Rounds up, as a pixel counts when its left edge is inside. Crossings at 2.25 and 7.5 give
    // columns 3 to 7, the last with coverage 127.
    const int firstColumn = std::max(FloorOf(left.x + FixedOne - 1), m_area.x);
    const int lastColumn = std::min(partialCoverage > 0 ? partialColumn : partialColumn - 1, m_area.Right() - 1);
    // Equal crossings must be ruled out before the step is divided by their distance.
    if (left.x == right.x || lastColumn < firstColumn)
        return std::nullopt;

    const TexturePoint step = (right.texel - left.texel) * FixedOne / (right.x - left.x);
    // The walk begins at the first column, not at the crossing; from 2.25 to column 3 that is 0.75
    // of a step. The product has 32 fractional bits, which the next line brings back to 16.
    const TexturePoint lead = step * (firstColumn * FixedOne - left.x);
    const TexturePoint start = left.texel + TexturePoint{divideDown(lead.x, FixedOne), divideDown(lead.y, FixedOne)};

    // Cutting the span to the texture here spares the pixel loops any check.
    IndexRange range{0, lastColumn - firstColumn};
    range.KeepWithin(m_textureSize.width, start.x, step.x);
    range.KeepWithin(m_textureSize.height, start.y, step.y);
    if (range.last < range.first)
        return std::nullopt;

    return Span{.x = firstColumn + static_cast<int>(range.first),
        .walk = {start + step * range.first, step, static_cast<int>(range.last - range.first + 1)},
        .lastCoverage = firstColumn + range.last == partialColumn ? partialCoverage : 255};
}

}
