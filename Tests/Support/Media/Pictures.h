#pragma once

#include "Ostrel/Video/VideoFileReader.h"
#include "ZorlinCore/Graphics/Bitmap32.h"

#include <optional>

namespace Testing {

Zorlin::Ptr<Zorlin::Bitmap32> ReadFrame(Ostrel::VideoFileReader& video, double seconds);

// The time of the first frame from `from` to `to`, in seconds, that differs from the frame before it in more than the
// share of pixels; nothing when none does. So a video's first moving frame is found in the file itself, whenever the
// recording put it there.
std::optional<double> FindFirstChange(Ostrel::VideoFileReader& video, double from, double to, double share);

// The share of pixels, 0..1, that differ by more than compression explains. The pictures must have one size.
double MeasureDifference(const Zorlin::Bitmap& first, const Zorlin::Bitmap& second);

}
