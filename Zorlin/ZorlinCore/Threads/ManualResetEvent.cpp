#include "ZorlinCore/Threads/ManualResetEvent.h"

#include <algorithm>

namespace Zorlin {

void ManualResetEvent::Set()
{
    // Waking under the lock lets a waiter destroy the event as soon as it returns.
    const std::lock_guard lock(m_mutex);
    m_isSet = true;
    m_condition.notify_all();
}

void ManualResetEvent::Reset()
{
    const std::lock_guard lock(m_mutex);
    m_isSet = false;
}

bool ManualResetEvent::IsSet() const
{
    const std::lock_guard lock(m_mutex);
    return m_isSet;
}

void ManualResetEvent::Wait() const
{
    std::unique_lock lock(m_mutex);
    m_condition.wait(lock, [this] { return m_isSet; });
}

bool ManualResetEvent::WaitFor(std::uint64_t milliseconds) const
{
    // A longer time would overflow the clock's nanoseconds and so end at once.
    constexpr std::uint64_t LongestWait = std::chrono::milliseconds(std::chrono::years(100)).count();
    const std::chrono::milliseconds timeout(std::min(milliseconds, LongestWait));

    std::unique_lock lock(m_mutex);
    return m_condition.wait_for(lock, timeout, [this] { return m_isSet; });
}

}
