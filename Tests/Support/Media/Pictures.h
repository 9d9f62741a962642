#pragma once

#include "Ostrel/Video/VideoFileReader.h"
#include "ZorlinCore/Graphics/Bitmap32.h"
#include "ZorlinCore/Graphics/Rectangle.h"

#include <optional>
#include <vector>

namespace Testing {

Zorlin::Ptr<Zorlin::Bitmap32> ReadFrame(Ostrel::VideoFileReader& video, double seconds);

// The share of pixels, 0..1, that differ by more than compression explains. The pictures must have one size.
double MeasureDifference(const Zorlin::Bitmap& first, const Zorlin::Bitmap& second);

// The time, in seconds, of the first frame from `from` up to `to` from which the picture moves: it differs from the
// frame before it by more than `threshold` (a share of pixels, 0..1, as MeasureDifference counts them), and so do at
// least two of the four frames after it. So a clip is found where it plays, however late the machine drew it and even
// where a busy player shows only every other picture, and not at a single still picture shown before. None when it
// does not move. Frames are taken 1/30 s apart, the rate of recordings.
std::optional<double> FindFirstMovingFrame(Ostrel::VideoFileReader& video, double from, double to, double threshold);

// How far a clip's sound runs ahead of its picture in a video that shows the clip at `place`, in seconds: for each
// frame from the clip's first sound at `soundStart` up to `to` that shows one of the clip's pictures, the clip's time
// of the sound heard then less that of the picture shown. Negative where the sound follows its picture. The clip's
// pictures must have the size of `place`. A frame quantizes it to 1/30 s, and a busy player that stands on a picture or
// skips one moves it a frame or two at a time; what a viewer sees is their median.
std::vector<double> MeasureSoundLeads(
    Ostrel::VideoFileReader& video, Ostrel::VideoFileReader& clip, Zorlin::RectI place, double soundStart, double to);

double FindMedian(std::vector<double> values);

}
