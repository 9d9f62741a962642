/*
 * Runs tasks behind a progress dialog, on their own thread or on the global pool, and checks what
 * the parent window, the dialog and the caller see. The fixture's start launches a task whose
 * completion callback fills an optional, and awaitResult pumps GUI events until it holds a value.
 * An event in the fixture holds a task open while the dialog is examined.
 */
#include "ZorlinGUI/Controls/AsyncDialog.h"

#include "Tests/Support/Basics/ExpectFailure.h"
#include "Tests/Support/Gui/GuiTest.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Threads/ThreadPool.h"

namespace {

using namespace Zorlin;
using namespace Zorlin::GUI;

class AsyncDialogTest : public Testing::GuiTest {
protected:
    // Lets a task that a failed test has left waiting end.
    ~AsyncDialogTest() override { mayEnd.Set(); }

    void start(AsyncDialog::Task task, AsyncDialog::Params params = {.ownThread = true})
    {
        params.title = "Working";
        // Clearing the old value keeps a later awaitResult from being satisfied by an earlier run.
        result.reset();
        AsyncDialog::Start(
            parent, std::move(task), [this](int value) { result = value; }, params);
    }

    std::optional<int> awaitResult()
    {
        EXPECT_TRUE(PumpUntil([this] { return result.has_value(); }));
        return result;
    }

    Ptr<Window> parent = ShowInWindow(MakePtr<Widget>());
    ManualResetEvent mayEnd;
    std::optional<int> result;
};

TEST_F(AsyncDialogTest, ShowsProgressAndOutlastsCancelAndCloseRequests)
{
    start([this](ProgressInfo& progress) {
        progress.SetMessage("読み込み中");
        progress.SetProgress(0.5);
        mayEnd.Wait();
        return progress.IsCanceled() ? 7 : 1;
    });
    const auto dialog = Find<AsyncDialog>("Working");
    WaitUntilActive(*dialog);
    EXPECT_FALSE(parent->IsEnable());
    EXPECT_TRUE(PumpUntil([] { return Find<ProgressBar>("progressBar")->GetValue() == 0.5; }));
    EXPECT_EQ(Find("messageLabel")->GetText(), "読み込み中");

    // Cancelling and closing are only requests. The task still waits on mayEnd, so the dialog has
    // to stay, and the result 7 shows later that the cancel flag reached the task.
    Click(*Find("cancelButton"));
    dialog->CloseButton();
    Settle();
    EXPECT_TRUE(dialog->IsCreated());
    SaveScreenshot(*dialog->GetMainWidget(), "progress-dialog");
    const auto bar = Find<ProgressBar>("progressBar");
    const RectF track = bar->GetClientRect();
    // At a value of 0.5 the point at a quarter lies in the filled part and the one at three
    // quarters outside it, so their colours must differ.
    EXPECT_NE(
        GetPixel(*bar, {track.width / 4, track.height / 2}), GetPixel(*bar, {track.width * 3 / 4, track.height / 2}))
        << "the bar does not show half";

    mayEnd.Set();
    EXPECT_EQ(awaitResult(), 7);
    EXPECT_FALSE(dialog->IsCreated());
    EXPECT_TRUE(parent->IsEnable());
}

TEST_F(AsyncDialogTest, ThrowingTaskGivesZero)
{
    const auto task = [](ProgressInfo&) -> int { throw std::runtime_error("broken"); };
    // With default parameters the task needs the global pool. The failed start must leave the
    // parent enabled.
    EXPECT_FAILURE(start(task, {}), InvalidOperationException, "a global thread pool is not started.");
    EXPECT_TRUE(parent->IsEnable());

    ThreadPool::StartGlobal();
    start(task, {});
    EXPECT_EQ(awaitResult(), 0);
    start([](ProgressInfo&) -> int { throw 1; }, {});
    EXPECT_EQ(awaitResult(), 0);
    ThreadPool::StopGlobal();
}

TEST_F(AsyncDialogTest, ReleasesWhatTheTaskHoldsOnTheGuiThread)
{
    ThreadPool::StartGlobal();
    for (const bool ownThread : {false, true}) {
        std::atomic<std::thread::id> releasingThread;
        // A shared_ptr built from nullptr and a deleter still calls the deleter when its last
        // owner goes, which records the releasing thread.
        std::shared_ptr<void> held(nullptr, [&](void*) { releasingThread = std::this_thread::get_id(); });
        start([held = std::move(held)](ProgressInfo&) { return 1; }, {.ownThread = ownThread});
        EXPECT_EQ(awaitResult(), 1);
        // The task may be released after its result has been delivered, so this needs its own
        // wait.
        EXPECT_TRUE(PumpUntil([&] { return releasingThread.load() != std::thread::id(); }));
        EXPECT_EQ(releasingThread.load(), std::this_thread::get_id());
    }
    ThreadPool::StopGlobal();
}

TEST_F(AsyncDialogTest, RecordOutlivesAWindowThatGoesWithItsParent)
{
    AsyncHandle* handle = nullptr;
    const ProgressInfo* record = nullptr;
    const auto keepHandle = [&](ProgressInfo& progress, AsyncHandle* given) {
        record = &progress;
        handle = given;
    };
    // This form of task returns without a result. The dialog's work stays unfinished until Finish
    // is called on the handle.
    AsyncDialog::Start(parent, keepHandle, {}, {.title = "Working", .cancelable = false});
    const auto dialog = Find("Working");
    EXPECT_TRUE(FindWidgetsByPath("cancelButton").IsEmpty());

    parent->Close();
    Settle();
    // The local pointer is one reference. The other lasts until Finish, so the progress record
    // stays readable although the parent has closed.
    EXPECT_EQ(dialog->GetReferenceCount(), 2);
    EXPECT_TRUE(record->IsCanceled());
    std::thread([&] { handle->Finish(3); }).join();
    // Finish runs on another thread, but the reference is dropped only as events are pumped here.
    EXPECT_TRUE(PumpUntil([&] { return dialog->GetReferenceCount() == 1; }));
}

}
