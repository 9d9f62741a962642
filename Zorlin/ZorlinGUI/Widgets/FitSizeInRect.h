#pragma once

#include "ZorlinCore/Graphics/AspectFit.h"

namespace Zorlin::GUI {

/// The largest rectangle of the size's proportions, centred in `rect`; `rect` itself for an empty size.
constexpr RectF FitSizeInRect(const RectF& rect, SizeF size)
{
    return FitRectKeepingAspect(rect, size);
}

}
