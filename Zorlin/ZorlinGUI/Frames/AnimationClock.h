#pragma once

#include "ZorlinCore/Threads/Thread.h"

#include <atomic>
#include <functional>
#include <memory>

namespace Zorlin::GUI {

/// A thread that has the GUI thread run an update at a steady rate, and sleeps while none is wanted. At most one
/// update is under way at a time, so a slow one lowers the rate instead of filling a queue.
class AnimationClock {
public:
    explicit AnimationClock(std::function<void()> update);
    ~AnimationClock();

    std::uint16_t GetRate() const { return m_rate; }
    /// In updates per second. 0 stops the thread; any other rate starts it unless it runs.
    void SetRate(std::uint16_t rate);
    void Stop();

    /// Asks for one more update. Whatever waits for a tick calls it, and a running animation does so at every tick.
    static void RequestUpdate();

private:
    /// Shared with the scheduled update, which may outlive the clock.
    struct Update {
        std::function<void()> run;
        std::atomic<bool> isPending = false;
    };

    static constexpr std::uint16_t DefaultRate = 60;

    void loop(const Thread& thread);
    void scheduleUpdate();

    std::atomic<std::uint16_t> m_rate = DefaultRate;
    std::shared_ptr<Update> m_update;
    std::unique_ptr<Thread> m_thread;
};

}
