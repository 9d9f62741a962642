#pragma once

#include "ZorlinCore/Graphics/Rectangle.h"
#include "ZorlinCore/Graphics/Software/TextureSampler.h"

#include <array>
#include <optional>

namespace Zorlin {

/// Finds, row by row, which pixels a parallelogram covers and where they lie in its texture. A pixel is sampled at the
/// middle of its left edge.
class TexturedQuad {
public:
    using Corners = std::array<Vector2, 4>;

    struct Span {
        int x = 0;
        TextureWalk walk;
        /// From 1 to 255. All the other pixels are covered in full.
        int lastCoverage = 255;
    };

    /// Whether the corners are near enough for fixed-point arithmetic.
    static bool IsInRange(const Corners& corners);

    /// `texels` are the corners' positions in the texture. Spans stay within `area` and within the texture.
    TexturedQuad(const Corners& corners, const Corners& texels, SizeI textureSize, const RectI& area);

    std::optional<Span> GetSpan(int row) const;

private:
    struct Crossing {
        Fixed x = 0;
        TexturePoint texel;
    };

    struct Edge {
        /// The end is exclusive.
        int firstRow = 0;
        int endRow = 0;
        Crossing first;
        Crossing step;
    };

    std::optional<Span> spanBetween(const Crossing& left, const Crossing& right) const;

    std::array<Edge, 4> m_edges;
    SizeI m_textureSize;
    RectI m_area;
};

}
