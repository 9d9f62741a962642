#pragma once

#include "ZorlinCore/Graphics/Polygon.h"
#include "ZorlinCore/Graphics/Rectangle.h"

#include <vector>

namespace Zorlin {

/// Polygons that are filled together, by the even-odd rule.
struct PolygonSet {
    /// After Prepare: each outer polygon (clockwise on screen), followed by its holes (anticlockwise).
    std::vector<Polygon> polygons;
    /// After Prepare: the index of each outer polygon.
    std::vector<size_t> groupStarts{};

    /// Merges points closer than `epsilon`, tells holes from outer polygons, orients both and groups them.
    void Prepare(float epsilon);

    /// The zero rectangle when there is no first polygon or it has no points.
    RectF GetBounds() const;
};

}
