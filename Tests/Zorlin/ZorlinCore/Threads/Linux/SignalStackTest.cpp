/*
 * Overflows the stack of a thread and of a pool worker, each in a child process, and expects a
 * SIGSEGV handler to still run, shown by its exit code.
 */
#include "ZorlinCore/Threads/Thread.h"
#include "ZorlinCore/Threads/ThreadPool.h"

#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

constexpr int HandledExitCode = 42;

void descend(const volatile char* above)
{
    // Each frame is volatile and read by the next call, so the recursion really uses up stack.
    const volatile char frame[256] = {*above};
    if (frame[0] == 0)
        descend(frame);
}

void overflowUnderHandler()
{
    struct sigaction action { };
    action.sa_handler = [](int) { _exit(HandledExitCode); };
    // Without this flag the handler would need the stack that has just run out.
    action.sa_flags = SA_ONSTACK;
    sigaction(SIGSEGV, &action, nullptr);
    descend("");
}

TEST(SignalStackDeathTest, AHandlerRunsWhenAThreadOrAWorkerOverflowsItsStack)
{
    const auto overflow = [](const auto&) { overflowUnderHandler(); };
    EXPECT_EXIT(Zorlin::Thread(overflow).Join(), testing::ExitedWithCode(HandledExitCode), "");
    EXPECT_EXIT(Zorlin::ThreadPool(1).Enqueue(overflow)->Wait(), testing::ExitedWithCode(HandledExitCode), "");
}

}
