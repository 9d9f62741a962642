#pragma once

#include <cstdint>

namespace Zorlin {

/// One pixel as it lies in a bitmap. Whether the colour is premultiplied by alpha is up to the bitmap's owner.
struct Pixel {
    std::uint8_t b;
    std::uint8_t g;
    std::uint8_t r;
    std::uint8_t a;

    /// The colour bytes times alpha / 255, truncated.
    constexpr Pixel Premultiplied() const
    {
        const auto scale = [this](std::uint8_t channel) { return static_cast<std::uint8_t>(channel * a / 255); };
        return {scale(b), scale(g), scale(r), a};
    }

    constexpr bool operator==(const Pixel&) const = default;
};

static_assert(sizeof(Pixel) == 4);

}
