#pragma once

#include "ZorlinCore/Threads/GuiThread.h"

#include <mutex>
#include <vector>

namespace Testing {

// Makes the test's own thread the GUI thread for as long as it lives. Posted calls wait until the test runs them.
class TestGuiThread {
public:
    TestGuiThread();
    ~TestGuiThread();

    void RunPostedCalls();

    // Runs posted calls until the condition holds. False when it still does not after a generous time.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition);

private:
    std::mutex m_mutex;
    std::vector<Zorlin::GuiThread::Call> m_calls;
};

// Runs the work on another thread, waits for it and passes on what it throws.
void RunOnWorker(const std::function<void()>& work);

}
