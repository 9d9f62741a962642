#include "ZorlinGUI/Frames/AnimationClock.h"

#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinCore/Threads/Timer.h"
#include "ZorlinGUI/Native/Platform.h"

#include <algorithm>
#include <cmath>

namespace Zorlin::GUI {

namespace {

ManualResetEvent& getUpdateRequest()
{
    static ManualResetEvent request;
    return request;
}

}

AnimationClock::AnimationClock(std::function<void()> update)
    : m_update(std::make_shared<Update>())
{
    m_update->run = std::move(update);
}

AnimationClock::~AnimationClock()
{
    Stop();
}

void AnimationClock::RequestUpdate()
{
    getUpdateRequest().Set();
}

void AnimationClock::SetRate(std::uint16_t rate)
{
    m_rate = rate;
    if (rate == 0)
        Stop();
    else if (!m_thread)
        m_thread = std::make_unique<Thread>([this](const Thread* thread) { loop(*thread); });
}

void AnimationClock::Stop()
{
    if (!m_thread)
        return;
    m_thread->RequestStop();
    RequestUpdate(); // Wakes the thread.
    m_thread.reset();
}

void AnimationClock::loop(const Thread& thread)
{
    const auto now = [] { return static_cast<double>(Timer::GetMilliseconds()); };
    double dueMs = now();
    for (std::uint16_t rate = m_rate; rate != 0 && !thread.IsStopRequested(); rate = m_rate) {
        // In this order, a request that comes before the tick is due does not wake the thread a second time.
        if (thread.WaitForStop(static_cast<std::uint64_t>(std::ceil(std::max(dueMs - now(), 0.0)))))
            return;
        getUpdateRequest().Wait();
        if (thread.IsStopRequested())
            return;
        scheduleUpdate();
        // Missed ticks are dropped, not caught up.
        const double periodMs = 1000.0 / rate;
        const double nowMs = now();
        dueMs = (dueMs + periodMs > nowMs ? dueMs : nowMs) + periodMs;
    }
}

void AnimationClock::scheduleUpdate()
{
    if (m_update->isPending.exchange(true))
        return;
    getUpdateRequest().Reset();
    // Not through the call queue, where a call ahead of it that opens a native dialog would hold up all painting.
    Platform::Schedule([weakUpdate = std::weak_ptr(m_update)] {
        if (const auto update = weakUpdate.lock()) {
            const ScopeGuard allowNext([&] { update->isPending = false; });
            update->run();
        }
    });
}

}
