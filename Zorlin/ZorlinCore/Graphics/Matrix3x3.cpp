/*
 * Maps rectangles and composes transforms for row vectors.
 */
#include "ZorlinCore/Graphics/Matrix3x3.h"

namespace Zorlin {

RectF Matrix3x3::TransformRect(const Matrix3x3& matrix, const RectF& rect)
{
    // All four corners are needed, since a rotation can make any of them the extreme.
    auto corners = rect.Corners();
    for (Vector2& corner : corners)
        corner = matrix.TransformPoint(corner);
    return BoundsOfPoints(corners);
}

// Scale(2, 2) * Translation(5, 0) takes (1, 0) to (7, 0); swapped, it gives (12, 0).
Matrix3x3 Matrix3x3::operator*(const Matrix3x3& second) const
{
    Matrix3x3 product;
    for (size_t row = 0; row < m.size(); row += 3) {
        for (size_t column = 0; column < 3; ++column) {
            product.m[row + column]
                = m[row] * second.m[column] + m[row + 1] * second.m[3 + column] + m[row + 2] * second.m[6 + column];
        }
    }
    return product;
}

}
