#pragma once

#include "ZorlinCore/Graphics/Matrix3x3.h"
#include "ZorlinCore/Graphics/Software/BitmapObjectBitmap.h"
#include "ZorlinCore/Graphics/Software/Surface.h"
#include "ZorlinCore/Graphics/Software/TextureSampler.h"

namespace Zorlin {

/// Draws a part of a bitmap object. Each row goes through three steps: sample, tint, blend.
class BitmapPainter {
public:
    struct Request {
        /// It must have its main texture.
        const BitmapObjectBitmap& object;
        RectF destination;
        /// In pixels of the main texture.
        RectF source;
        /// With straight alpha.
        Pixel tint;
        Matrix3x3 transform;
        InterpolationMode interpolation;
    };

    void Draw(const Surface& surface, const Request& request);

private:
    void copy(const Surface& surface, const Request& request);
    void drawTextured(const Surface& surface, const Request& request);

    TextureSampler m_sampler;
    std::vector<Pixel> m_tintedRow;
};

}
