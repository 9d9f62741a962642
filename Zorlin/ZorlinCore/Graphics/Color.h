#pragma once

#include "ZorlinCore/Graphics/Pixel.h"

namespace Zorlin {

/// All four run from 0 to 1. Hue 0 is red, 1/3 green and 2/3 blue.
struct ColorHSV {
    float hue = 0;
    float saturation = 0;
    float value = 0;
    float alpha = 1;

    constexpr bool operator==(const ColorHSV&) const = default;
};

/// A colour with straight alpha; opaque black by default. Channels nominally run from 0 to 1 but are never clamped.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Transparent() { return {0, 0, 0, 0}; }

    /// From channels that run from 0 to 255.
    static constexpr Color FromBytes(int red, int green, int blue, int alpha = 255)
    {
        constexpr auto channel = [](int byte) { return static_cast<float>(byte) / 255; };
        return {channel(red), channel(green), channel(blue), channel(alpha)};
    }

    /// The hue is taken modulo 1.
    static Color FromHSV(const ColorHSV& hsv);
    ColorHSV ToHSV() const;

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    /// Each channel times 255, truncated and clamped. Alpha is not multiplied in.
    Pixel ToPixel() const;

    constexpr bool operator==(const Color&) const = default;
};

}
