/*
 * Drives a SlideShowDriver against a fake show whose clicks can be ignored, delayed, blocked or
 * made to throw. The driver gets the show through the callback given to its constructor; its
 * clicks run the test's OnClick and are then counted, and the click index that it reads back is
 * worked out from that count. Where a test calls the driver from a second thread,
 * ManualResetEvents put the steps in order.
 */
#include "Ostrel/Presentation/PowerPointPresentation.h"
#include "Ostrel/Utility/ComException.h"
#include "QuillonLib/Capture/InvalidSlideOrClickPositonException.h"
#include "QuillonLib/Capture/SlideShowDriver.h"
#include "ZorlinCore/Threads/ProgressInfo.h"

#include <gmock/gmock.h>

namespace Quillon {
namespace {

using namespace Zorlin;
using testing::ThrowsMessage;

// A show on its third slide, which misbehaves in ways that the real one cannot be made to.
struct StubbornShow final : Ostrel::PowerPointPresentation {
    int GetSlideCount() const override { return 3; }
    Property::Value ToValue() const override { return {}; }
    void ExportSlideImages(const Path&, int, int, const std::function<void()>&, const std::function<void()>&) override
    {
    }
    bool PlaysSoundsOfItsOwn() const override { return false; }
    List<Ostrel::SlideSound> GetSoundsOfItsOwn() const override { return {}; }
    String ReadSoundOfItsOwn(const String&) const override { return {}; }
    void ReplaceSoundOfItsOwn(const String&, const Path&) override { }
    void SetAllSlidesShow() override { }
    void SetAdvaneModeToClick() override { }
    void RunSlideShow(const RectI&, std::function<bool()>) override { }
    bool IsSlideShowActive() override { return true; }
    Ostrel::WindowHandle GetSlideShowWindowHandle() override { return {}; }
    int SlideShowCurrentPosition() override { return 3; }
    // With ClicksToIgnore at 2 the index stays 0 for two clicks, and the third makes it 1.
    int SlideShowCurrentClickIndex() override { return std::max(0, ClicksSent - ClicksToIgnore); }
    void Close() override { IsClosed = true; }
    // Releases a click that waits on HasEnded, as the end of the real program would end a pending
    // call.
    void EndShowProgram() override { HasEnded.Set(); }
    void NextSlide() override
    {
        // Runs before the count, so a click that throws is not counted and leaves the position as
        // it was.
        OnClick();
        ++ClicksSent;
    }

    std::function<void()> OnClick = [] {};
    int ClicksToIgnore = 0;
    int ClicksSent = 0;
    bool IsClosed = false;
    ManualResetEvent HasEnded;
};

class SlideShowDriverTest : public testing::Test {
protected:
    std::shared_ptr<StubbornShow> show = std::make_shared<StubbornShow>();
    ProgressInfo progress;
    // Declared last: it is built with progress, and it is destroyed before the show and the
    // progress that it uses.
    SlideShowDriver driver{[this](auto& presentation) { presentation = show; }, progress};
};

TEST_F(SlideShowDriverTest, ClicksUntilTheShowMovesButNotForEver)
{
    show->ClicksToIgnore = 2;
    driver.NextSlide();
    EXPECT_EQ(show->ClicksSent, 3);
    driver.NextSlide();
    EXPECT_EQ(show->ClicksSent, 4);

    show->ClicksToIgnore = 100;
    driver.NextSlide();
    // The 4 clicks sent so far are fewer than the 100 to ignore, so the index stays 0 and the
    // driver gives up after 20 tries: 4 + 20 = 24.
    EXPECT_EQ(show->ClicksSent, 24);
}

TEST_F(SlideShowDriverTest, AFailedClickIsLeftToThePositionCheck)
{
    driver.NextSlide();
    show->OnClick = [] { throw std::runtime_error("no answer"); };
    // Does not throw, and the count stays at 1, so the checks below find click 1 where 2 was
    // expected.
    driver.NextSlide();

    const std::string causes = "\r\n録画中にPCの操作を行いスライドショーを制御できなくなったか、"
                               "Sprevik未対応の機能がプレゼンテーションファイルで使用されている可能性があります。";
    EXPECT_TRUE(driver.CheckSlidePosition(3, 1));
    EXPECT_THAT([&] { driver.CheckSlidePosition(3, 2); },
        ThrowsMessage<InvalidSlideOrClickPositonException>(
            "クリックインデックスが想定とずれています。スライド3, クリック1" + causes));
    // The text names the slide where the show stands, 3, and not the expected 4.
    EXPECT_THAT([&] { driver.CheckSlidePosition(4, 0); },
        ThrowsMessage<InvalidSlideOrClickPositonException>(
            "スライドの位置が想定位置とずれています。スライド3" + causes));

    progress.Cancel();
    // The same wrong position gives false instead of an exception once the recording is cancelled.
    EXPECT_FALSE(driver.CheckSlidePosition(4, 0));
}

// A show that answers late, as LibreOffice does on a machine that leaves it little time.
TEST_F(SlideShowDriverTest, SaysWhenACallIsLateAndWhenItHasReturned)
{
    std::vector<std::string> told;
    std::chrono::milliseconds delay{};
    show->OnClick = [&] { std::this_thread::sleep_for(delay); };
    // The second callback adds the number of clicks counted so far, which shows that it is told
    // after the click has returned.
    SlideShowDriver slowDriver([this](auto& presentation) { presentation = show; }, progress,
        {[&](StringRef call) { told.push_back("late " + call); },
            [&](StringRef call) { told.push_back(String::Format("answered {} after {}", call, show->ClicksSent)); }});
    slowDriver.NextSlide();
    EXPECT_TRUE(told.empty());
    delay = SlideShowDriver::LateAnswer * 2;
    slowDriver.NextSlide();
    EXPECT_THAT(told, testing::ElementsAre("late NextSlide", "answered NextSlide after 2"));

    // Behind, a click is late much sooner, whatever else answers in time meanwhile, until one answers as a calm click
    // may have.
    told.clear();
    delay = SlideShowDriver::LateAnswer + std::chrono::milliseconds(50);
    EXPECT_TRUE(slowDriver.CheckSlidePosition(3, 2));
    slowDriver.NextSlide();
    // The first of these 100 ms clicks is told as late because the one before it was slow. Its
    // answer ends that state, so the second, just as long, is told no more.
    delay = std::chrono::milliseconds(100);
    slowDriver.NextSlide();
    slowDriver.NextSlide();
    EXPECT_THAT(told,
        testing::ElementsAre(
            "late NextSlide", "answered NextSlide after 3", "late NextSlide", "answered NextSlide after 4"));
}

// The script stops where the show stands, unless the recording was cancelled meanwhile, which is no failure.
TEST_F(SlideShowDriverTest, ACallThatWasNotAnsweredEndsTheScriptUnlessTheRecordingWasCancelled)
{
    const Ostrel::ComException unanswered("NextSlide", "no answer", Ostrel::ComException::Unanswered);
    show->OnClick = [&] { throw unanswered; };
    // Unlike the runtime_error of the earlier test, this one gets through to the caller, and its
    // text is kept for GetUnansweredCall.
    EXPECT_THROW(driver.NextSlide(), Ostrel::ComException);
    EXPECT_EQ(driver.GetUnansweredCall(), unanswered.what());

    show->OnClick = [&] {
        // Cancelled before the throw, so the driver already finds the recording cancelled when it
        // handles the exception.
        progress.Cancel();
        throw unanswered;
    };
    EXPECT_NO_THROW(driver.NextSlide());
}

// As a stopped LibreOffice does, which would hold the recording until it was given up on.
TEST_F(SlideShowDriverTest, CancellingEndsTheProgramOfACallThatIsNotAnswered)
{
    show->OnClick = [&] { show->HasEnded.Wait(); };
    const std::jthread waiting([&] { driver.NextSlide(); });
    // Lateness alone must not end the program; only the cancellation below does.
    EXPECT_FALSE(show->HasEnded.WaitFor(std::chrono::milliseconds(SlideShowDriver::LateAnswer * 2).count()));
    progress.Cancel();
    EXPECT_TRUE(show->HasEnded.WaitFor(1000));
    // Frees the click even if the expectation above failed, since the destructor of the jthread
    // joins and would otherwise wait for ever.
    show->HasEnded.Set();
}

TEST_F(SlideShowDriverTest, ClosingReleasesQueuedAndLaterCallers)
{
    ManualResetEvent clickBegun;
    ManualResetEvent queuedCallerReleased;
    show->OnClick = [&] {
        clickBegun.Set();
        // Keeps the first click running until the second caller is released, so that caller cannot
        // have got its turn by the click's end.
        queuedCallerReleased.Wait();
    };
    const std::jthread running([&] { driver.NextSlide(); });
    clickBegun.Wait();
    const std::jthread queued([&] {
        // The show does stand at slide 3, click 0, so false can only come from the closing.
        EXPECT_FALSE(driver.CheckSlidePosition(3, 0));
        queuedCallerReleased.Set();
    });
    EXPECT_FALSE(queuedCallerReleased.WaitFor(100));

    driver.Close();
    EXPECT_TRUE(show->IsClosed);
    driver.NextSlide();
    // The one click is that of the running thread; the call after Close sent none.
    EXPECT_EQ(show->ClicksSent, 1);
}

}
}
