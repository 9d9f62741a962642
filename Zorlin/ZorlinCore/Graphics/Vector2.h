#pragma once

namespace Zorlin {

/// A point or a displacement. y grows downwards.
template <typename T>
struct BasicVector2 {
    T x{};
    T y{};

    constexpr BasicVector2 operator+(BasicVector2 other) const { return {x + other.x, y + other.y}; }
    constexpr BasicVector2 operator-(BasicVector2 other) const { return {x - other.x, y - other.y}; }
    constexpr BasicVector2 operator-() const { return {-x, -y}; }
    constexpr BasicVector2 operator*(T factor) const { return {x * factor, y * factor}; }
    constexpr BasicVector2 operator/(T divisor) const { return {x / divisor, y / divisor}; }
    constexpr BasicVector2& operator+=(BasicVector2 other) { return *this = *this + other; }
    constexpr BasicVector2& operator-=(BasicVector2 other) { return *this = *this - other; }
    constexpr bool operator==(const BasicVector2&) const = default;

    /// Converts both coordinates as static_cast does: floats are truncated toward zero.
    template <typename U>
    constexpr BasicVector2<U> As() const
    {
        return {static_cast<U>(x), static_cast<U>(y)};
    }
};

using Vector2 = BasicVector2<float>;
using Vector2I = BasicVector2<int>;

}
