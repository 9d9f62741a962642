#pragma once

#include "ZorlinGUI/Native/UITimer.h"

namespace Zorlin::GUI {

/// A repeating timer that ends with its owner, so that its callback may refer to that owner.
class ScopedTimer {
public:
    ScopedTimer() = default;
    ScopedTimer(const ScopedTimer&) = delete;
    ScopedTimer& operator=(const ScopedTimer&) = delete;
    ~ScopedTimer() { Stop(); }

    /// Replaces the timer that is running.
    void Start(std::uint32_t intervalMs, std::function<void()> callback)
    {
        Stop();
        m_timer = UITimer([callback = std::move(callback)](UITimer&) { callback(); }, intervalMs);
    }

    void Stop() { m_timer.Stop(); }

private:
    UITimer m_timer;
};

}
