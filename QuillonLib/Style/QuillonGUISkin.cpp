/*
 * Supplies the check mark as a six-cornered polygon, designed on a 240-unit grid and fitted to the
 * given rectangle.
 */
#include "QuillonLib/Style/QuillonGUISkin.h"

namespace Quillon {

Zorlin::GraphicsPath QuillonGUISkin::MakeCheckMarkPath(const Zorlin::RectF& rect) const
{
    constexpr float GridSize = 240;
    // Turns grid units into fractions: (12, 130) becomes about (0.05, 0.54).
    const auto at = [](float x, float y) { return Zorlin::Vector2{x, y} / GridSize; };
    return makePolygon(rect, {at(97, 216), at(12, 130), at(45, 97), at(95, 147), at(197, 32), at(232, 63)});
}

}
