#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace Zorlin {

/// A flag that threads can wait for. Once set, it lets every waiter pass until it is reset.
class ManualResetEvent {
public:
    void Set();
    void Reset();
    bool IsSet() const;
    void Wait() const;

    /// False when the time ran out.
    bool WaitFor(std::uint64_t milliseconds) const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_condition;
    bool m_isSet = false;
};

}
