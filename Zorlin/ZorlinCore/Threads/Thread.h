#pragma once

#include "ZorlinCore/Threads/ManualResetEvent.h"

#include <cstdint>
#include <functional>
#include <thread>

namespace Zorlin {

/// A thread for a long-lived loop, whose body watches for the stop request. An escaping exception is logged.
class Thread {
public:
    explicit Thread(std::function<void(const Thread*)> body);
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    /// Requests the stop and waits for the body to end.
    ~Thread();

    void RequestStop() { m_stopRequested.Set(); }
    bool IsStopRequested() const { return m_stopRequested.IsSet(); }

    /// Sleeps, but no longer than until the stop request; tells whether that came.
    bool WaitForStop(std::uint64_t milliseconds) const { return m_stopRequested.WaitFor(milliseconds); }

    /// Waits for the body to end; does nothing the second time. Throws std::system_error on the thread itself.
    void Join();

    /// The operating system's number for the calling thread.
    static std::uint64_t GetCurrentId();

private:
    ManualResetEvent m_stopRequested;
    std::thread m_thread;
};

}
