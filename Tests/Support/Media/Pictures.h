#pragma once

#include "Ostrel/Video/VideoFileReader.h"
#include "ZorlinCore/Graphics/Bitmap32.h"

namespace Testing {

Zorlin::Ptr<Zorlin::Bitmap32> ReadFrame(Ostrel::VideoFileReader& video, double seconds);

// The share of pixels, 0..1, that differ by more than compression explains. The pictures must have one size.
double MeasureDifference(const Zorlin::Bitmap& first, const Zorlin::Bitmap& second);

}
