#pragma once

#include "ZorlinCore/Graphics/Color.h"

namespace Zorlin {

enum class BrushKind { Solid };

/// How an area is painted. A colour whose alpha is 0 or less paints nothing.
struct Brush {
    constexpr Brush() = default;

    /// Implicit, so that a colour can be given wherever a brush is asked for.
    constexpr Brush(const Color& solidColor)
        : color(solidColor)
    {
    }

    static constexpr Brush Transparent() { return Color::Transparent(); }

    constexpr bool operator==(const Brush&) const = default;

    BrushKind kind = BrushKind::Solid;
    Color color;
};

}
