#pragma once

#include "ZorlinCore/Graphics/Matrix3x3.h"

namespace Zorlin {

/// The resolution of an unscaled window.
inline constexpr float DefaultDpi = 96;

/// What an element is told when it is measured or drawn.
struct DrawState {
    /// From the element's coordinates to device pixels.
    Matrix3x3 transform;
    /// The resolution at which text is rasterised.
    float dpiX = DefaultDpi;
    float dpiY = DefaultDpi;

    /// The state of content that is placed by `local`.
    DrawState Nested(const Matrix3x3& local) const { return {local * transform, dpiX, dpiY}; }
};

}
