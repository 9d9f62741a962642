#pragma once

#include "ZorlinCore/Graphics/PolygonSet.h"
#include "ZorlinCore/Graphics/StrokeStyle.h"

#include <optional>

namespace Zorlin {

/// Moves a vertex along its bisector until both its edges have moved by `distance`, but no further than
/// `distance` / `limit`. Nothing when one of the edges has no length.
std::optional<Vector2> OffsetVertex(Vector2 next, Vector2 current, Vector2 previous, float distance, float limit);

/// Moves every edge to its left by `distance`. On a prepared polygon that grows the filled area.
Polygon OffsetPolygon(const Polygon& polygon, float distance);

/// The polygons whose even-odd fill is the outline of `shape`. Corners are mitred and open ends cut square.
PolygonSet BuildOutline(PolygonSet shape, const StrokeStyle& style);

}
