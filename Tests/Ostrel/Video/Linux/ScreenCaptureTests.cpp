#include "Ostrel/Utility/WindowHandle.h"
#include "Ostrel/Video/ScreenCapture.h"
#include "Tests/Support/Basics/Wait.h"
#include "Tests/Support/Screen/Linux/VirtualScreen.h"
#include "ZorlinCore/Graphics/Bitmap32.h"
#include "ZorlinCore/Graphics/BitmapLock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <thread>
#include <vector>

namespace Ostrel {
namespace {

using namespace Zorlin;
using namespace std::chrono_literals;
using Testing::WaitUntil;

constexpr SizeI Size{90, 60};
constexpr Pixel Orange{20, 130, 240, 255};

class ScreenCaptureTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(target);
        const MediaTime start = MediaNow();
        capture->Start(target, [this, start](const ScreenCapture::Frame& frame) {
            EXPECT_TRUE(start <= frame.Time && frame.Time <= MediaNow());
            const std::scoped_lock lock(mutex);
            frame.CopyTo(picture);
            ++frameCount;
        });
        ASSERT_TRUE(WaitUntil([this] { return frameCount > 0; }));
    }

    Pixel getPixel(int x, int y)
    {
        const std::scoped_lock lock(mutex);
        return BitmapReadLock(picture).Row(y)[x];
    }

    Testing::VirtualScreen screen{Size};
    std::mutex mutex;
    Bitmap32 picture;
    std::atomic<int> frameCount = 0;
    std::shared_ptr<ScreenCaptureTarget> target = ScreenCaptureTarget::CreateForWindow(screen.GetHandle());
    std::shared_ptr<ScreenCapture> capture = ScreenCapture::Create();
};

TEST_F(ScreenCaptureTest, DeliversAStillScreenAndThenItsChangesTopDown)
{
    EXPECT_EQ(target->GetSize(), Size);
    screen.Fill({0, 0, 10, 10}, Orange);
    EXPECT_TRUE(WaitUntil([this] { return getPixel(9, 9) == Orange; }));
    EXPECT_EQ(getPixel(9, Size.height - 1), Bitmap32::OpaqueBlack);
    screen.Fill({80, 50, 10, 10}, Orange);
    EXPECT_TRUE(WaitUntil([this] { return getPixel(89, 59) == Orange; }));
}

TEST_F(ScreenCaptureTest, AWindowWithinAnotherShowsWhatItCoversUntilItIsDrawnInto)
{
    constexpr Pixel White{255, 255, 255, 255}, Blue{200, 40, 10, 255};
    constexpr RectI Place{30, 20, 40, 20};
    const auto isOn
        = [this](int x, int y, Pixel colour) { return WaitUntil([&] { return getPixel(x, y) == colour; }); };
    screen.Fill(RectI::FromSize(Size), Orange);
    ASSERT_TRUE(isOn(45, 25, Orange));
    std::atomic<bool> isDrawnInto = false, wasUncoveredEarly = false;
    capture->Stop();
    capture->Start(target, [&](const ScreenCapture::Frame& frame) {
        const Pixel inside = frame.Pixels[static_cast<size_t>(Place.y + 5) * Size.width + Place.x + 5];
        if (!isDrawnInto && (inside.r != Orange.r || inside.g != Orange.g || inside.b != Orange.b))
            wasUncoveredEarly = true;
        const std::scoped_lock lock(mutex);
        frame.CopyTo(picture);
        ++frameCount;
    });

    // The capture looks at a covered window on each grab, some 60 times a second.
    const xcb_window_t window = screen.ShowInnerWindow(Place, White);
    const int framesBefore = frameCount;
    ASSERT_TRUE(WaitUntil([&] { return frameCount > framesBefore + 10; }));
    isDrawnInto = true;
    const MediaTime drawn = MediaNow();
    screen.Fill({0, 0, 10, 10}, Blue, window);
    EXPECT_TRUE(isOn(Place.x + 5, Place.y + 5, Blue));
    // Within a few grabs, long before the window would be shown anyway, a second after it appeared.
    const MediaTime uncovered = MediaNow() - drawn;
    EXPECT_LT(uncovered, 400ms);
    EXPECT_TRUE(isOn(Place.x + 15, Place.y + 5, White));
    EXPECT_FALSE(wasUncoveredEarly);

    // One that nothing draws into is shown after a second, for it may well be meant to be of one colour.
    const MediaTime start = MediaNow();
    screen.ShowInnerWindow({0, 0, 10, 10}, White);
    EXPECT_TRUE(isOn(5, 5, White));
    const MediaTime shown = MediaNow() - start;
    EXPECT_GE(shown, 1s);
    EXPECT_LT(shown, 2s);
}

// A change is grabbed as soon as the display tells of it, not at the next of the capture's ticks; but no sooner than
// the shortest interval after the grab before. A picture that waited for a tick would stand in a video a frame late
// whenever it was drawn just before a frame.
TEST_F(ScreenCaptureTest, GrabsAChangeAsItIsDrawnButNoMoreOftenThanItsInterval)
{
    constexpr MediaTime Interval = 2s;
    constexpr RectI First{0, 0, 10, 10}, Second{80, 50, 10, 10};
    struct Grab {
        MediaTime Time;
        bool ShowsFirst;
        bool ShowsSecond;
    };
    capture->Stop();
    capture = ScreenCapture::Create(Interval);
    std::vector<Grab> grabs;
    capture->Start(target, [&](const ScreenCapture::Frame& frame) {
        const auto isOrange = [&](const RectI& place) {
            const Pixel pixel = frame.Pixels[static_cast<size_t>(place.y) * Size.width + place.x];
            return pixel.r == Orange.r && pixel.g == Orange.g && pixel.b == Orange.b;
        };
        const std::scoped_lock lock(mutex);
        grabs.push_back({frame.Time, isOrange(First), isOrange(Second)});
    });
    const auto findGrab = [&](bool Grab::*shows) -> std::optional<MediaTime> {
        const std::scoped_lock lock(mutex);
        const auto found = std::ranges::find(grabs, true, shows);
        return found == grabs.end() ? std::nullopt : std::optional(found->Time);
    };
    const auto countGrabs = [&] {
        const std::scoped_lock lock(mutex);
        return grabs.size();
    };
    ASSERT_TRUE(WaitUntil([&] { return countGrabs() > 0; }));
    // A quiet spell past the interval, so that the capture could grab at once. The display may still tell of what
    // was drawn before the capture began, which is grabbed at the interval.
    for (size_t tries = 0, before = 0; before != countGrabs(); ++tries) {
        ASSERT_LT(tries, 5u);
        before = countGrabs();
        std::this_thread::sleep_for(Interval + 300ms);
    }
    const MediaTime drawn = MediaNow();
    screen.Fill(First, Orange);
    ASSERT_TRUE(WaitUntil([&] { return findGrab(&Grab::ShowsFirst).has_value(); }, 10s));
    // The capture's tick would have come 1.7 s after the change.
    EXPECT_LT(*findGrab(&Grab::ShowsFirst) - drawn, 1s);

    screen.Fill(Second, Orange);
    ASSERT_TRUE(WaitUntil([&] { return findGrab(&Grab::ShowsSecond).has_value(); }, 10s));
    const std::scoped_lock lock(mutex);
    for (size_t grab = 1; grab < grabs.size(); ++grab)
        EXPECT_GE(grabs[grab].Time - grabs[grab - 1].Time, Interval) << grab;
}

TEST_F(ScreenCaptureTest, OutlivesItsDisplay)
{
    EXPECT_TRUE(target->IsValid());
    screen.GetServer().Terminate();
    EXPECT_TRUE(WaitUntil([this] { return !target->IsValid(); }));
    capture->Stop();
    EXPECT_FALSE(ScreenCaptureTarget::CreateForWindow({}));
    EXPECT_FALSE(ScreenCaptureTarget::CreateForWindow({.DisplayName = ":48611"}));
}

TEST_F(ScreenCaptureTest, StopsThoughTheDisplayIsFrozen)
{
    capture->Stop();
    kill(screen.GetServer().GetId(), SIGSTOP);
    capture->Start(target, [](const auto&) {});
    EXPECT_FALSE(WaitUntil([this] { return !target->IsValid(); }, std::chrono::milliseconds(200)));
    capture->Stop();
    kill(screen.GetServer().GetId(), SIGCONT);
}

}
}
