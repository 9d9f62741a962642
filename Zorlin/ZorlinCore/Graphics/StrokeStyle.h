#pragma once

namespace Zorlin {

/// On which side of a shape's edge its outline lies.
enum class StrokeAlignment { Center, Inside, Outside };

struct StrokeStyle {
    /// In the shape's own units; 0 or less means no outline.
    float width = 0;
    StrokeAlignment alignment = StrokeAlignment::Center;

    constexpr bool HasOutline() const { return width > 0; }

    /// How far the outline reaches beyond the edge.
    constexpr float GetOutset() const
    {
        if (!HasOutline())
            return 0;
        if (alignment == StrokeAlignment::Center)
            return width / 2;
        return alignment == StrokeAlignment::Outside ? width : 0;
    }

    constexpr bool operator==(const StrokeStyle&) const = default;
};

}
