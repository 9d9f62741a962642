#pragma once

#include "ZorlinCore/Graphics/Rectangle.h"

namespace Zorlin::GUI {

constexpr RectI CenterOver(SizeI size, const RectI& area)
{
    return {area.Center().x - size.width / 2, area.Center().y - size.height / 2, size.width, size.height};
}

/// Moves a window inside the area. Of one that is too large, the top-left corner stays visible.
constexpr RectI MoveInside(RectI window, const RectI& area)
{
    window.x = std::max(std::min(window.x, area.Right() - window.width), area.x);
    window.y = std::max(std::min(window.y, area.Bottom() - window.height), area.y);
    return window;
}

/// Truncates the position and the size, and adds a pixel where that would cut off part of the far edge.
constexpr RectI ToWholePixels(const RectF& rect)
{
    RectI whole = rect.As<int>();
    whole.width += rect.Right() > static_cast<float>(whole.Right()) ? 1 : 0;
    whole.height += rect.Bottom() > static_cast<float>(whole.Bottom()) ? 1 : 0;
    return whole;
}

}
