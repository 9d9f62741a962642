#pragma once

namespace Zorlin {

/// Space on the four sides of a box, clockwise from the top.
struct Margin {
    float top = 0;
    float right = 0;
    float bottom = 0;
    float left = 0;

    constexpr float Horizontal() const { return left + right; }
    constexpr float Vertical() const { return top + bottom; }
    constexpr bool operator==(const Margin&) const = default;
};

}
