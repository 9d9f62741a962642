#pragma once

#include <cmath>

namespace Zorlin {

struct FontSize {
    constexpr FontSize() = default;

    /// From points: 12 points are 16 pixels at 96 dots per inch.
    explicit FontSize(float points, float dotsPerInch = 96)
        : px(static_cast<int>(std::lround(points * dotsPerInch / 72)))
        , pt(points)
        , dpi(dotsPerInch)
    {
    }

    constexpr bool operator==(const FontSize&) const = default;

    int px = 0;
    float pt = 0;
    /// The resolution that `px` holds for.
    float dpi = 96;
};

}
