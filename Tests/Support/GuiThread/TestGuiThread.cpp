/*
 * Queues the calls posted to the GUI thread under a mutex and runs them on the thread that asks,
 * so a test decides when they happen.
 */
#include "Tests/Support/GuiThread/TestGuiThread.h"

#include "Tests/Support/Basics/Wait.h"

#include <future>
#include <utility>

namespace Testing {

TestGuiThread::TestGuiThread()
{
    Zorlin::GuiThread::Attach([this](Zorlin::GuiThread::Call call) {
        const std::scoped_lock lock(m_mutex);
        m_calls.push_back(std::move(call));
    });
}

TestGuiThread::~TestGuiThread()
{
    Zorlin::GuiThread::Detach();
}

void TestGuiThread::RunPostedCalls()
{
    // Empties the queue and unlocks before running anything, so a call may itself post; what it
    // posts waits for the next round.
    std::unique_lock lock(m_mutex);
    const auto calls = std::exchange(m_calls, {});
    lock.unlock();
    for (const auto& call : calls)
        call();
}

bool TestGuiThread::RunUntil(const std::function<bool()>& condition)
{
    return WaitUntil([&] {
        RunPostedCalls();
        return condition();
    });
}

void RunOnWorker(const std::function<void()>& work)
{
    std::async(std::launch::async, work).get();
}

}
