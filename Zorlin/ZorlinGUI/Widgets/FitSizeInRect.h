#pragma once

#include "ZorlinCore/Graphics/Rectangle.h"

namespace Zorlin::GUI {

/// The largest rectangle of the size's proportions, centred in `rect`; `rect` itself for an empty size.
constexpr RectF FitSizeInRect(const RectF& rect, SizeF size)
{
    if (size.IsEmpty())
        return rect;
    const float scale = std::min(rect.width / size.width, rect.height / size.height);
    const SizeF fitted{size.width * scale, size.height * scale};
    return {rect.Center().x - fitted.width / 2, rect.Center().y - fitted.height / 2, fitted.width, fitted.height};
}

}
