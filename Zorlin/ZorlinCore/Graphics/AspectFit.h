#pragma once

#include "ZorlinCore/Graphics/Rectangle.h"

namespace Zorlin {

/// The largest rectangle of the proportions of `size` that is centred in `target`; `target` itself for an empty size.
constexpr RectF FitRectKeepingAspect(const RectF& target, SizeF size)
{
    if (size.IsEmpty())
        return target;
    const double aspect = static_cast<double>(size.width) / size.height;
    if (aspect * target.height > target.width) {
        const auto height = static_cast<float>(target.width / aspect);
        return {target.x, target.y + (target.height - height) / 2, target.width, height};
    }
    const auto width = static_cast<float>(target.height * aspect);
    return {target.x + (target.width - width) / 2, target.y, width, target.height};
}

}
