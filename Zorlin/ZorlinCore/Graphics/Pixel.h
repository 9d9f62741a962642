#pragma once

#include <cstdint>

namespace Zorlin {

/// One pixel as it lies in a bitmap. Whether the colour is premultiplied by alpha is up to the bitmap's owner.
struct Pixel {
    std::uint8_t b;
    std::uint8_t g;
    std::uint8_t r;
    std::uint8_t a;

    constexpr bool operator==(const Pixel&) const = default;
};

static_assert(sizeof(Pixel) == 4);

}
