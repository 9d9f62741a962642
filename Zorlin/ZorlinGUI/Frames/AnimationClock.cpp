#include "ZorlinGUI/Frames/AnimationClock.h"

#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinCore/Threads/Timer.h"
#include "ZorlinGUI/Native/Platform.h"

#include <cmath>

namespace Zorlin::GUI {

AnimationClock::AnimationClock(std::function<void()> update)
    : m_update(std::make_shared<Update>())
{
    m_update->run = std::move(update);
}

AnimationClock::~AnimationClock() = default;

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
    m_thread.reset();
}

void AnimationClock::loop(const Thread& thread)
{
    const auto now = [] { return static_cast<double>(Timer::GetMilliseconds()); };
    double dueMs = now();
    for (std::uint16_t rate = m_rate; rate != 0; rate = m_rate) {
        const double periodMs = 1000.0 / rate;
        const double nowMs = now();
        // Missed ticks are dropped, not caught up.
        dueMs = (dueMs + periodMs > nowMs ? dueMs : nowMs) + periodMs;
        if (thread.WaitForStop(static_cast<std::uint64_t>(std::ceil(dueMs - nowMs))))
            return;
        scheduleUpdate();
    }
}

void AnimationClock::scheduleUpdate()
{
    if (m_update->isPending.exchange(true))
        return;
    // Not through the call queue, where a call ahead of it that opens a native dialog would hold up all painting.
    Platform::Schedule([weakUpdate = std::weak_ptr(m_update)] {
        if (const auto update = weakUpdate.lock()) {
            const ScopeGuard allowNext([&] { update->isPending = false; });
            update->run();
        }
    });
}

}
