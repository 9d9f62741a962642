#include "Tests/Support/Media/Pictures.h"

#include "ZorlinCore/Graphics/BitmapLock.h"

#include <algorithm>
#include <numeric>
#include <vector>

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
    // A frame moves when it changes and so do at least three of the four frames after it: a picture that changes
    // once and then stands still, such as a clip's first frame shown before it plays, does not count, and one frame
    // that a busy recording repeats does not stop a playing clip from counting.
    constexpr std::ptrdiff_t After = 4, ChangingAfter = 3;
    struct Frame {
        double Time;
        bool IsChanged;
    };
    std::vector<Frame> frames;
    Ostrel::VideoFileReader::FrameInfo info;
    auto previous = MakePtr<Bitmap32>();
    video.GetFrame(*previous, from, info);
    for (double time = info.Time + FrameSeconds; time <= to + After * FrameSeconds && !info.IsEndOfStream;
         time += FrameSeconds) {
        auto frame = MakePtr<Bitmap32>();
        video.GetFrame(*frame, time, info);
        frames.push_back({info.Time, MeasureDifference(*previous, *frame) > threshold});
        previous = std::move(frame);
    }
    for (auto frame = frames.begin(); frames.end() - frame > After && frame->Time <= to; ++frame) {
        if (frame->IsChanged && std::count_if(frame + 1, frame + 1 + After, [](const Frame& next) {
                return next.IsChanged;
            }) >= ChangingAfter)
            return frame->Time;
    }
    return std::nullopt;
}

}
