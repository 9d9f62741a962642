#include "Ostrel/Utility/WindowHandle.h"
#include "Ostrel/Video/ScreenCapture.h"
#include "Tests/Support/Basics/Wait.h"
#include "Tests/Support/Screen/Linux/VirtualScreen.h"
#include "ZorlinCore/Graphics/Bitmap32.h"
#include "ZorlinCore/Graphics/BitmapLock.h"

#include <gtest/gtest.h>

#include <csignal>

namespace Ostrel {
namespace {

using namespace Zorlin;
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
