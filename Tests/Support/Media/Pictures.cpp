#include "Tests/Support/Media/Pictures.h"

#include "ZorlinCore/Graphics/BitmapLock.h"

#include <numeric>

namespace Testing {

using namespace Zorlin;

Ptr<Bitmap32> ReadFrame(Ostrel::VideoFileReader& video, double seconds)
{
    auto frame = MakePtr<Bitmap32>();
    Ostrel::VideoFileReader::FrameInfo info;
    video.GetFrame(*frame, seconds, info);
    return frame;
}

double MeasureDifference(const Bitmap& first, const Bitmap& second)
{
    constexpr int Tolerance = 48;
    if (first.GetSize() != second.GetSize())
        throw std::invalid_argument("the pictures differ in size");
    const BitmapReadLock firstLock(first);
    const BitmapReadLock secondLock(second);
    const auto pixels = firstLock.Pixels();
    const double count = std::transform_reduce(
        pixels.begin(), pixels.end(), secondLock.Pixels().begin(), 0, std::plus(), [](Pixel a, Pixel b) {
            return int{std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > Tolerance};
        });
    return count / static_cast<double>(pixels.size());
}

std::optional<double> FindFirstMovingFrame(Ostrel::VideoFileReader& video, double from, double to, double threshold)
{
    constexpr double FrameSeconds = 1.0 / 30;
    Ostrel::VideoFileReader::FrameInfo info;
    auto previous = MakePtr<Bitmap32>();
    video.GetFrame(*previous, from, info);
    for (double time = info.Time + FrameSeconds; time <= to && !info.IsEndOfStream; time += FrameSeconds) {
        auto frame = MakePtr<Bitmap32>();
        video.GetFrame(*frame, time, info);
        if (MeasureDifference(*previous, *frame) > threshold)
            return info.Time;
        previous = std::move(frame);
    }
    return std::nullopt;
}

}
