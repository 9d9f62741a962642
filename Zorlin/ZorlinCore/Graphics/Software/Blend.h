#pragma once

#include "ZorlinCore/Graphics/Pixel.h"
#include "ZorlinCore/Graphics/Software/Fixed.h"

#include <span>

// The per-pixel arithmetic of the software renderer. The functions on runs work on four pixels at a time, and give
// exactly the results of those on single pixels. A source run is as long as its target.
namespace Zorlin {

/// Source-over for straight alpha.
void BlendPixel(Pixel& destination, Pixel source);

/// Source-over for premultiplied alpha.
void BlendPixelPremultiplied(Pixel& destination, Pixel source);

void FillRun(std::span<Pixel> target, Pixel color);
void BlendRun(std::span<Pixel> target, Pixel color);
void BlendRun(std::span<Pixel> target, const Pixel* source);
void BlendRunPremultiplied(std::span<Pixel> target, const Pixel* source);

/// Stores each source byte times the tint's byte / 255, truncated.
void TintRun(std::span<Pixel> target, const Pixel* source, Pixel tint);

/// Stores from + (to - from) x fraction, rounded down. The fraction is that of `position`, which grows by `step` from
/// each pixel to the next.
void InterpolateRun(std::span<Pixel> target, const Pixel* from, const Pixel* to, Fixed position, Fixed step);

}
