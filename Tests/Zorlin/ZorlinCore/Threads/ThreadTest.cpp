/*
 * Checks how threads, events, the pool, the GUI thread hook and progress records behave at their
 * edges: stopping, escaping exceptions, draining and resetting. Locals captured by reference carry
 * results out of the other threads, so they are read only after a join or a stop has ordered the
 * accesses. Log captures come before the threads or pools they observe.
 */
#include "ZorlinCore/Threads/Thread.h"
#include "Tests/Support/Basics/ExpectFailure.h"
#include "Tests/Support/Log/LogCapture.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Threads/GuiThread.h"
#include "ZorlinCore/Threads/ProgressInfo.h"
#include "ZorlinCore/Threads/ThreadPool.h"

#include <gmock/gmock.h>

using namespace Zorlin;
using namespace testing;

TEST(Thread, DestructionStopsAndJoins)
{
    // The thread writes this flag, and leaving the inner scope joins the thread before the flag is
    // read.
    bool sawStop = false;
    {
        const Thread thread([&](const Thread* self) { sawStop = self->WaitForStop(UINT64_MAX); });
    }
    EXPECT_TRUE(sawStop);
}

TEST(Thread, EscapingExceptionsAreLogged)
{
    const Testing::LogCapture log;
    Thread([](const Thread*) { throw UnknownException("boom"); }).Join();
    Thread([](const Thread*) { throw 1; }).Join();
    EXPECT_THAT(log.GetLines(),
        ElementsAre(StartsWith("不明なエラーです: boom:operator ()[Thread.cpp("),
            MatchesRegex("Unknown Exception: thread id [0-9]+")));
}

TEST(ManualResetEvent, StaysSetForAllWaitersUntilReset)
{
    ManualResetEvent event;
    EXPECT_FALSE(event.WaitFor(10));
    {
        const Thread first([&](const Thread*) { event.Wait(); });
        const Thread second([&](const Thread*) { event.Wait(); });
        // One Set has to free both waiters. If it woke only one, the destructor that joins the
        // other would not return.
        event.Set();
    }
    EXPECT_TRUE(event.WaitFor(0));
    event.Reset();
    EXPECT_FALSE(event.WaitFor(0));
}

TEST(ThreadPool, RunsInOrderSurvivesExceptionsAndDrainsOnStop)
{
    const Testing::LogCapture log;
    // A single worker makes the append order predictable and lets the tasks share one string
    // without a lock.
    ThreadPool pool(1);
    const auto failing = pool.Enqueue([](auto) { throw InvalidArgumentException("bad"); });
    pool.Enqueue([](auto) { throw 1; });
    std::string order;
    for (const char name : StringRef("abcdefghij"))
        pool.Enqueue([&order, name](auto) { order += name; });
    pool.Stop();

    EXPECT_EQ(order, "abcdefghij");
    EXPECT_TRUE(failing->IsDone());
    EXPECT_THAT(log.GetLines(),
        ElementsAre(StartsWith("無効な引数です: bad:spawn[ThreadPool.cpp("),
            StartsWith("Unknown Exception in thread pool task: thread id ")));
}

TEST(ThreadPool, TheGlobalPoolLivesFromStartToStop)
{
    EXPECT_FAILURE(ThreadPool::Spawn([] {}), InvalidOperationException, "a global thread pool is not started.");
    ThreadPool::StartGlobal();

    // Holds the first task back until the second StartGlobal has returned. Its follow-up is then
    // spawned from inside the pool, possibly while StopGlobal is already draining it.
    ManualResetEvent proceed;
    bool followUpRan = false;
    ThreadPool::Spawn([&] {
        proceed.Wait();
        ThreadPool::Spawn([&] { followUpRan = true; });
    });
    // Starting twice is not counted: one StopGlobal ends the pool, and the next one throws.
    ThreadPool::StartGlobal();
    proceed.Set();
    ThreadPool::StopGlobal();

    EXPECT_TRUE(followUpRan);
    EXPECT_THROW(ThreadPool::StopGlobal(), InvalidOperationException);
}

TEST(GuiThread, PostsOnlyWhileAttached)
{
    List<GuiThread::Call> queue;
    // Calls are only collected here, never run, so the queue size counts what was posted.
    GuiThread::Attach([&](GuiThread::Call call) { queue.Add(std::move(call)); });
    EXPECT_TRUE(GuiThread::IsCurrent());
    Thread([](const Thread*) {
        EXPECT_FALSE(GuiThread::IsCurrent());
        EXPECT_TRUE(GuiThread::Post([] {}));
    }).Join();

    GuiThread::Detach();
    EXPECT_FALSE(GuiThread::IsCurrent());
    EXPECT_FALSE(GuiThread::Post([] {}));
    EXPECT_THAT(queue, SizeIs(1));
}

TEST(ProgressInfo, RoundsDownAndResets)
{
    ProgressInfo progress;
    progress.SetProgress(0.9999);
    // On a scale of 1024 this is 1023.9, which is cut to 1023, so unfinished work does not read as
    // complete.
    EXPECT_EQ(progress.GetProgress(), 1023);
    progress.SetMessage("step");
    progress.Cancel();
    // This pointer must keep its text alive after Reset has cleared the message in the record.
    const auto published = progress.GetMessage();

    progress.Reset();
    progress.AddProgress(1.0 / 3);
    progress.AddProgress(1.0 / 3);
    // Two thirds of 1024 is 682.67, cut to 682. The sum also shows that the earlier 1023 is gone.
    EXPECT_EQ(progress.GetProgress(), 682);
    EXPECT_FALSE(progress.IsCanceled());
    EXPECT_EQ(progress.GetMessage(), nullptr);
    EXPECT_EQ(*published, "step");
}
