#include "Ostrel/Presentation/Office/ProcessActivity.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Ostrel::Office::ProcessActivity;
using Clock = std::chrono::steady_clock;

// A child that keeps one processor busy, under a name that looks like the fields which follow it.
pid_t startBusyChild()
{
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_NAME, "a) T 1 2 3 4");
        volatile unsigned spin = 0;
        while (true)
            spin = spin + 1;
    }
    return child;
}

// A program that answers a call with a moment of work, shorter than the system's accounting tick, has worked: on a
// busy machine each period of a wait may hold no more than that.
TEST(ProcessActivity, AMomentOfWorkCounts)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(ends[1]);
        char byte = 0;
        // A millisecond of its own processor time, however long a busy machine takes to give it that.
        const auto ownTime = [] {
            timespec time{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
            return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
        };
        while (read(ends[0], &byte, 1) == 1) {
            for (const auto end = ownTime() + 1ms; ownTime() < end;) { }
        }
        _exit(0);
    }
    ASSERT_GT(child, 0);
    close(ends[0]);
    auto before = ProcessActivity::Read(child).processorTime;
    for (int moment = 0; moment < 5; ++moment) {
        ASSERT_EQ(write(ends[1], "x", 1), 1);
        // The moment is over once the child waits for the next byte, which no longer uses the processor.
        auto after = ProcessActivity::Read(child).processorTime;
        for (const auto end = Clock::now() + 10s; after < before + 1ms && Clock::now() < end;)
            after = ProcessActivity::Read(child).processorTime;
        EXPECT_GE(after - before, 1ms) << moment;
        EXPECT_LT(after - before, 1s) << moment;
        before = after;
    }
    close(ends[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
}

TEST(ProcessActivity, TellsABusyAStoppedAndAnEndedProcessApart)
{
    const auto start = Clock::now();
    const pid_t child = startBusyChild();
    ASSERT_GT(child, 0);

    ProcessActivity busy = ProcessActivity::Read(child);
    for (const auto end = start + 10s; busy.processorTime < 200ms && Clock::now() < end;)
        busy = ProcessActivity::Read(child);
    const auto elapsed = Clock::now() - start;
    EXPECT_FALSE(busy.isGone);
    EXPECT_FALSE(busy.isStopped);
    // It has one thread, so its processor time cannot run ahead of the clock.
    EXPECT_GE(busy.processorTime, 200ms);
    EXPECT_LE(busy.processorTime, elapsed + 20ms);

    kill(child, SIGSTOP);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    const ProcessActivity stopped = ProcessActivity::Read(child);
    EXPECT_TRUE(stopped.isStopped);
    EXPECT_FALSE(stopped.isGone);

    // Ended but not yet waited for, and then waited for.
    kill(child, SIGKILL);
    siginfo_t info{};
    ASSERT_EQ(waitid(P_PID, child, &info, WEXITED | WNOWAIT), 0);
    EXPECT_TRUE(ProcessActivity::Read(child).isGone);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(ProcessActivity::Read(child).isGone);
}

}
