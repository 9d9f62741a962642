#include "Ostrel/Presentation/Office/ProcessActivity.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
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
