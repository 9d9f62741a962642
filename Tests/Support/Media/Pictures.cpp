#include "Tests/Support/Media/Pictures.h"

#include "ZorlinCore/Graphics/BitmapLock.h"

#include <cmath>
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

std::optional<double> FindFirstChange(Ostrel::VideoFileReader& video, double from, double to, double share)
{
    // Each frame is read in its middle, and its time is where it begins.
    constexpr double FramesPerSecond = 30;
    const auto frameAt = [&](double frame) { return ReadFrame(video, (frame + 0.5) / FramesPerSecond); };
    double frame = std::floor(from * FramesPerSecond);
    Ptr<Bitmap32> before = frameAt(frame);
    for (++frame; frame / FramesPerSecond <= to; ++frame) {
        Ptr<Bitmap32> current = frameAt(frame);
        if (MeasureDifference(*before, *current) > share)
            return frame / FramesPerSecond;
        before = std::move(current);
    }
    return std::nullopt;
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

}
