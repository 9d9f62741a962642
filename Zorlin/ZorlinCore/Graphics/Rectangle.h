#pragma once

#include "ZorlinCore/Graphics/Size.h"
#include "ZorlinCore/Graphics/Vector2.h"

#include <algorithm>
#include <array>
#include <span>

namespace Zorlin {

/// An upright rectangle; (x, y) is its top-left corner.
template <typename T>
struct BasicRectangle {
    T x{};
    T y{};
    T width{};
    T height{};

    static constexpr BasicRectangle FromSize(BasicSize<T> size) { return {0, 0, size.width, size.height}; }

    /// The smallest rectangle that holds both. An empty operand is ignored; of two empty ones the result is `b`.
    static constexpr BasicRectangle Union(const BasicRectangle& a, const BasicRectangle& b)
    {
        if (a.IsEmpty())
            return b;
        if (b.IsEmpty())
            return a;
        return fromEdges(
            std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.Right(), b.Right()), std::max(a.Bottom(), b.Bottom()));
    }

    /// The area that both cover, or the zero rectangle.
    static constexpr BasicRectangle Intersect(const BasicRectangle& a, const BasicRectangle& b)
    {
        return fromEdges(
            std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.Right(), b.Right()), std::min(a.Bottom(), b.Bottom()));
    }

    constexpr T Right() const { return x + width; }
    constexpr T Bottom() const { return y + height; }
    constexpr BasicVector2<T> Position() const { return {x, y}; }
    constexpr BasicSize<T> Size() const { return {width, height}; }
    constexpr BasicVector2<T> Center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool IsEmpty() const { return Size().IsEmpty(); }

    /// Clockwise from the top-left one.
    constexpr std::array<BasicVector2<T>, 4> Corners() const
    {
        return {{{x, y}, {Right(), y}, {Right(), Bottom()}, {x, Bottom()}}};
    }

    /// All four edges count as inside.
    constexpr bool Contains(BasicVector2<T> point) const
    {
        return point.x >= x && point.x <= Right() && point.y >= y && point.y <= Bottom();
    }

    constexpr BasicRectangle Translated(BasicVector2<T> offset) const
    {
        return {x + offset.x, y + offset.y, width, height};
    }

    /// Grown by `amount` on every side; a negative amount shrinks it.
    constexpr BasicRectangle Inflated(T amount) const
    {
        return {x - amount, y - amount, width + 2 * amount, height + 2 * amount};
    }

    /// Converts all four numbers as static_cast does: floats are truncated toward zero.
    template <typename U>
    constexpr BasicRectangle<U> As() const
    {
        return {static_cast<U>(x), static_cast<U>(y), static_cast<U>(width), static_cast<U>(height)};
    }

    constexpr bool operator==(const BasicRectangle&) const = default;

private:
    static constexpr BasicRectangle fromEdges(T left, T top, T right, T bottom)
    {
        const BasicRectangle result{left, top, right - left, bottom - top};
        return result.IsEmpty() ? BasicRectangle{} : result;
    }
};

using RectF = BasicRectangle<float>;
using RectI = BasicRectangle<int>;

/// The smallest rectangle that holds the points; the zero rectangle when there are none.
constexpr RectF BoundsOfPoints(std::span<const Vector2> points)
{
    if (points.empty())
        return {};
    Vector2 low = points.front();
    Vector2 high = low;
    for (const Vector2 point : points) {
        low = {std::min(low.x, point.x), std::min(low.y, point.y)};
        high = {std::max(high.x, point.x), std::max(high.y, point.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

}
