/*
 * Converts colours between RGB, HSV and bytes. Both HSV conversions handle grey first, since it
 * has no hue.
 */
#include "ZorlinCore/Graphics/Color.h"

#include <algorithm>
#include <cmath>

namespace Zorlin {

namespace {

// The limit is applied before the cast because converting a float beyond the range of a byte is
// undefined. 0.5 gives 127.5, which is cut to 127.
std::uint8_t toByte(float channel)
{
    // NaN fails the comparison too.
    return channel > 0 ? static_cast<std::uint8_t>(std::min(channel * 255, 255.0f)) : 0;
}

}

Color Color::FromHSV(const ColorHSV& hsv)
{
    const auto [hue, saturation, value, alpha] = hsv;
    if (saturation == 0)
        return {value, value, value, alpha};

    // A hue of -0.25 becomes 0.75 of a turn, so 4.5 sixths with a fraction of 0.5. At full
    // saturation and value, case 4 then returns (0.5, 0, 1). An infinite or NaN hue counts as 0,
    // as it could not be cast to int below.
    const float sixths = std::isfinite(hue) ? (hue - std::floor(hue)) * 6 : 0;
    const float fraction = sixths - std::floor(sixths);
    const float lowest = (1 - saturation) * value;
    const float falling = (1 - fraction * saturation) * value;
    const float rising = (1 - (1 - fraction) * saturation) * value;
    switch (static_cast<int>(sixths)) {
    case 1:
        return {falling, value, lowest, alpha};
    case 2:
        return {lowest, value, rising, alpha};
    case 3:
        return {lowest, falling, value, alpha};
    case 4:
        return {rising, lowest, value, alpha};
    case 5:
        return {value, lowest, falling, alpha};
    default: // 0, or 6 when a hue just below 0 rounds up to a whole turn.
        return {value, rising, lowest, alpha};
    }
}

ColorHSV Color::ToHSV() const
{
    const float highest = std::max({r, g, b});
    const float lowest = std::min({r, g, b});
    // Equal channels would make delta 0, and the hue is divided by it.
    if (highest == lowest)
        return {0, 0, highest, a};

    const float delta = highest - lowest;
    float degrees = 0;
    if (highest == r)
        degrees = (g - b) / delta * 60;
    else if (highest == g)
        degrees = (b - r) / delta * 60 + 120;
    else
        degrees = (r - g) / delta * 60 + 240;
    const float hue = degrees / 360;
    // When red is highest and blue exceeds green, the angle is negative: (1, 0, 0.5) gives -30
    // degrees, and adding a turn makes the hue 11/12.
    return {hue < 0 ? hue + 1 : hue, delta / highest, highest, a};
}

Pixel Color::ToPixel() const
{
    return {toByte(b), toByte(g), toByte(r), toByte(a)};
}

}
