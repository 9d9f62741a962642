#pragma once

#include "ZorlinCore/Graphics/BitmapLock.h"
#include "ZorlinCore/Graphics/InterpolationMode.h"
#include "ZorlinCore/Graphics/Software/Fixed.h"
#include "ZorlinCore/Graphics/Vector2.h"

#include <optional>
#include <vector>

namespace Zorlin {

/// A position in a texture. A texel's own sample point is its top-left corner.
using TexturePoint = BasicVector2<Fixed>;

/// Evenly spaced sample points, all within the texture.
struct TextureWalk {
    TexturePoint start;
    TexturePoint step;
    int length = 0;

    bool operator==(const TextureWalk&) const = default;
};

/// Reads runs of samples from a texture.
class TextureSampler {
public:
    /// The lock must last for as long as Sample is called.
    void SetTexture(const BitmapReadLock& texture, InterpolationMode mode);

    /// The result is the caller's to change, until the next call.
    std::span<Pixel> Sample(const TextureWalk& walk);

private:
    /// Samples that are interpolated in x only. An upright picture uses each such row for several of its own.
    struct Row {
        std::optional<TextureWalk> walk;
        std::vector<Pixel> samples;
    };

    void sampleNearest(const TextureWalk& walk);
    void sampleBilinear(const TextureWalk& walk);
    void interpolateRow(Row& row, const TextureWalk& walk);

    const Pixel* m_texels = nullptr;
    SizeI m_size;
    InterpolationMode m_mode = InterpolationMode::Nearest;
    Row m_upper;
    Row m_lower;
    std::vector<Pixel> m_rightTexels;
    std::vector<Pixel> m_samples;
};

}
