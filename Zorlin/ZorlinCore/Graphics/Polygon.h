#pragma once

#include "ZorlinCore/Graphics/Vector2.h"

#include <vector>

namespace Zorlin {

struct Polygon {
    std::vector<Vector2> points;
    /// Matters to outlines only; a polygon is always filled as if closed.
    bool closed = false;

    /// Casts a ray towards +x. From inside, the result is the distance to the nearest edge; from outside it is -1.
    /// A polygon of fewer than three points answers 0.
    float RayDistance(Vector2 point) const;

    /// Positive when the points run clockwise on screen.
    float GetSignedArea() const;

    /// Removes each point that is less than `epsilon` from its successor in both x and y.
    void RemoveDuplicatePoints(float epsilon);

    bool operator==(const Polygon&) const = default;
};

}
