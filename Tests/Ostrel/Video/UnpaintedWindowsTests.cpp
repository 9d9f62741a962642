#include "Ostrel/Video/UnpaintedWindows.h"

#include <gtest/gtest.h>

namespace Ostrel {
namespace {

using namespace Zorlin;
using namespace std::chrono_literals;

constexpr SizeI ScreenSize{4, 3};
constexpr RectI Place{1, 1, 2, 2};
constexpr Pixel Before{1, 2, 3, 255}, White{255, 255, 255, 255}, Drawn{9, 8, 7, 255};

size_t indexOf(int x, int y)
{
    return static_cast<size_t>(y) * ScreenSize.width + x;
}

// The screen as it was before the window, with the window's place filled.
std::vector<Pixel> makeScreen(Pixel inWindow)
{
    std::vector<Pixel> screen(static_cast<size_t>(ScreenSize.width) * ScreenSize.height, Before);
    for (int y = Place.y; y < Place.Bottom(); ++y) {
        for (int x = Place.x; x < Place.Right(); ++x)
            screen[indexOf(x, y)] = inWindow;
    }
    return screen;
}

// The times are those of the media clock, as the capture's grabs have them, so each case is exact to the nanosecond.
class UnpaintedWindowsTest : public testing::Test {
protected:
    void SetUp() override { windows.Add(Place, makeScreen(Before), ScreenSize, appeared); }

    // Whether the window's whole place shows what it covered, in a grab of `screen` that long after it appeared.
    bool isCovered(std::vector<Pixel> screen, MediaTime after)
    {
        windows.Cover(screen, ScreenSize, appeared + after);
        return screen == makeScreen(Before);
    }

    UnpaintedWindows windows;
    const MediaTime appeared = 100s;
};

// A player shows its first picture some 70 ms after its window appears; one that nothing draws into is shown after a
// second, for it may be meant to be of one colour.
TEST_F(UnpaintedWindowsTest, AWindowOfOneColourIsCoveredForASecondAtMost)
{
    const auto white = makeScreen(White);
    EXPECT_TRUE(isCovered(white, 0ms));
    EXPECT_TRUE(isCovered(white, 999ms));
    EXPECT_FALSE(isCovered(white, 1000ms));
    EXPECT_TRUE(windows.IsEmpty());
}

TEST_F(UnpaintedWindowsTest, AWindowIsShownAtTheFirstGrabAfterItIsDrawnInto)
{
    auto drawn = makeScreen(White);
    drawn[indexOf(Place.x + 1, Place.y + 1)] = Drawn;
    EXPECT_TRUE(isCovered(makeScreen(White), 10ms));
    const auto grabbed = drawn;
    EXPECT_FALSE(isCovered(drawn, 20ms));
    EXPECT_EQ(drawn, grabbed) << "nothing of it covered";
    EXPECT_TRUE(windows.IsEmpty());
    EXPECT_FALSE(isCovered(makeScreen(White), 30ms)) << "for good";
}

}
}
