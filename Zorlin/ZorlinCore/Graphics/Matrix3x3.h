#pragma once

#include "ZorlinCore/Graphics/Rectangle.h"

#include <array>

namespace Zorlin {

/// An affine transform, stored row by row; the identity by default. Points are row vectors, so `a * b` applies `a`
/// first and the translation is in the third row.
struct Matrix3x3 {
    std::array<float, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};

    static constexpr Matrix3x3 Identity() { return {}; }
    static constexpr Matrix3x3 Translation(float x, float y) { return {{1, 0, 0, 0, 1, 0, x, y, 1}}; }
    static constexpr Matrix3x3 Translation(Vector2 offset) { return Translation(offset.x, offset.y); }
    static constexpr Matrix3x3 Scale(float x, float y) { return {{x, 0, 0, 0, y, 0, 0, 0, 1}}; }

    /// The bounding box of the rectangle's transformed corners.
    static RectF TransformRect(const Matrix3x3& matrix, const RectF& rect);

    constexpr Vector2 TransformPoint(Vector2 point) const
    {
        return {m[0] * point.x + m[3] * point.y + m[6], m[1] * point.x + m[4] * point.y + m[7]};
    }

    constexpr Vector2 GetTranslation() const { return {m[6], m[7]}; }
    constexpr bool IsTranslation() const { return *this == Translation(GetTranslation()); }

    Matrix3x3 operator*(const Matrix3x3& second) const;
    constexpr bool operator==(const Matrix3x3&) const = default;
};

}
