#include "QuillonLib/Capture/GrabbedFrames.h"
#include "ZorlinCore/Graphics/BitmapLock.h"

#include <gmock/gmock.h>

namespace Quillon {
namespace {

using namespace Ostrel;
using namespace std::chrono_literals;
using namespace Zorlin;

class GrabbedFramesTest : public testing::Test {
protected:
    // A picture of one pixel whose blue is its number, grabbed `at` after the clock's start.
    void keep(uint8_t number, MediaTime at)
    {
        const std::array pixels{Pixel{.b = number, .g = 0, .r = 0, .a = 255}};
        frames.Keep({pixels, {1, 1}, start + at});
    }

    // The number of the picture taken, or -1 for none.
    int take(MediaTime videoTime, bool orEarliest = false)
    {
        if (!frames.Take(videoTime, picture, orEarliest))
            return -1;
        return BitmapReadLock(picture).Pixels()[0].b;
    }

    const MediaTime start = MediaNow();
    VideoClock clock{start};
    GrabbedFrames frames{clock};
    Bitmap32 picture;
};

TEST_F(GrabbedFramesTest, TakesTheLatestPictureGrabbedAtOrBeforeTheTimeAndDropsThoseBefore)
{
    keep(1, 0ms);
    keep(2, 40ms);
    keep(3, 80ms);
    EXPECT_EQ(take(39ms), 1);
    EXPECT_EQ(take(79ms), 2);
    EXPECT_EQ(take(79ms), -1);
    keep(4, 120ms);
    EXPECT_EQ(take(200ms), 4);
    EXPECT_EQ(take(300ms), -1);
}

TEST_F(GrabbedFramesTest, BeginsWithTheFirstPictureHoweverLateItWasGrabbed)
{
    EXPECT_EQ(take(0ms, true), -1);
    keep(1, 40ms);
    keep(2, 80ms);
    EXPECT_EQ(take(0ms), -1);
    EXPECT_EQ(take(0ms, true), 1);
    EXPECT_EQ(take(0ms, true), 2);
}

// The last picture of a hold is the one that the video goes on with where the hold ends.
TEST_F(GrabbedFramesTest, APictureGrabbedInAHoldLiesWhereTheHoldBegins)
{
    clock.Hold(start + 100ms);
    clock.Resume(start + 300ms);
    keep(1, 50ms);
    keep(2, 150ms);
    keep(3, 250ms);
    keep(4, 310ms);
    EXPECT_EQ(take(99ms), 1);
    EXPECT_EQ(take(100ms), 3);
    EXPECT_EQ(take(109ms), -1);
    EXPECT_EQ(take(110ms), 4);
}

// Pictures that come more often than frames, for as long as the encoder may wait for them: each frame still finds
// the last one grabbed before it.
TEST_F(GrabbedFramesTest, KeepsAPictureForEachFrameOfTheLongestWait)
{
    constexpr MediaTime Interval = 10ms;
    const auto end = GrabbedFrames::MaxAllowance + ToMediaTime(VideoFrames(3));
    for (int number = 0; number * Interval <= end; ++number)
        keep(static_cast<uint8_t>(number), number * Interval);
    for (VideoFrames frame(0); ToMediaTime(frame) <= end; ++frame)
        EXPECT_EQ(take(ToMediaTime(frame)), ToMediaTime(frame) / Interval) << frame.count();
}

TEST_F(GrabbedFramesTest, KeepsAFewPicturesAtMostDroppingTheEarliest)
{
    // Each in a frame of its own.
    constexpr int Count = 40;
    for (int number = 0; number < Count; ++number)
        keep(static_cast<uint8_t>(number), number * 40ms);
    constexpr int Earliest = Count - static_cast<int>(GrabbedFrames::MaxKept);
    EXPECT_EQ(take((Earliest - 1) * 40ms), -1);
    EXPECT_EQ(take(Earliest * 40ms), Earliest);
}

TEST_F(GrabbedFramesTest, WaitsAsLongAsTheLatestPicturesTookToComeUpToABound)
{
    const auto keepDelayed = [&](MediaTime delay) {
        const std::array pixels{Pixel{}};
        frames.Keep({pixels, {1, 1}, MediaNow() - delay});
    };
    const MediaTime quick = frames.GetAllowance();
    EXPECT_GT(quick, 0ms);
    EXPECT_LT(quick, 20ms);
    keepDelayed(100ms);
    EXPECT_GT(frames.GetAllowance(), 100ms);
    EXPECT_LT(frames.GetAllowance(), GrabbedFrames::MaxAllowance);
    keepDelayed(10s);
    EXPECT_EQ(frames.GetAllowance(), GrabbedFrames::MaxAllowance);
    // Once the slow ones are no longer among the latest, the allowance is short again.
    for (int count = 0; count < 100; ++count)
        keepDelayed(0ms);
    EXPECT_LT(frames.GetAllowance(), 100ms);
}

}
}
