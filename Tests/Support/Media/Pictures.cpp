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
    // A frame moves when it changes and so do at least two of the four frames after it: a picture that changes
    // once and then stands still, such as a clip's first frame shown before it plays, does not count, and a busy
    // player that shows only every other picture, or a recording that repeats frames, does not stop a playing clip
    // from counting.
    constexpr std::ptrdiff_t After = 4, ChangingAfter = 2;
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

namespace {

// The mean difference of a channel, 0..255, between the place in the picture and the clip's picture, of every other
// pixel of every other row.
double MeasureDistance(const Bitmap32& picture, RectI place, const Bitmap32& clipPicture)
{
    const BitmapReadLock pictureLock(picture);
    const BitmapReadLock clipLock(clipPicture);
    int64_t sum = 0, count = 0;
    for (int y = 0; y < place.height; y += 2) {
        const auto row = pictureLock.Row(place.y + y);
        const auto clipRow = clipLock.Row(y);
        for (int x = 0; x < place.width; x += 2, count += 3) {
            const Pixel a = row[place.x + x], b = clipRow[x];
            sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        }
    }
    return static_cast<double>(sum) / static_cast<double>(count);
}

}

std::vector<double> MeasureSoundLeads(
    Ostrel::VideoFileReader& video, Ostrel::VideoFileReader& clip, RectI place, double soundStart, double to)
{
    constexpr double FrameSeconds = 1.0 / 30;
    // Compression alone leaves a few steps of a channel; another picture of the clip, or none, several times that.
    constexpr double MatchingDistance = 12;
    std::vector<std::pair<double, Ptr<Bitmap32>>> clipPictures;
    Ostrel::VideoFileReader::FrameInfo info;
    for (double time = 0; !info.IsEndOfStream; time += FrameSeconds) {
        auto picture = MakePtr<Bitmap32>();
        clip.GetFrame(*picture, time, info);
        if (clipPictures.empty() || info.Time > clipPictures.back().first)
            clipPictures.emplace_back(info.Time, std::move(picture));
    }
    if (clipPictures.empty() || clipPictures.front().second->GetSize() != SizeI(place.width, place.height))
        throw std::invalid_argument("the clip's pictures do not fit the place");

    std::vector<double> leads;
    info = {};
    for (double time = soundStart; time <= to && !info.IsEndOfStream; time += FrameSeconds) {
        const auto frame = MakePtr<Bitmap32>();
        video.GetFrame(*frame, time, info);
        double nearest = MatchingDistance, shown = -1;
        for (const auto& [clipTime, picture] : clipPictures) {
            if (const double distance = MeasureDistance(*frame, place, *picture); distance < nearest)
                nearest = distance, shown = clipTime;
        }
        if (shown >= 0)
            leads.push_back(info.Time - soundStart - shown);
    }
    return leads;
}

double FindMedian(std::vector<double> values)
{
    if (values.empty())
        throw std::invalid_argument("no values");
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::ranges::nth_element(values, middle);
    return *middle;
}

}
