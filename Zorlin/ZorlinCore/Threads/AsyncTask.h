#pragma once

#include "ZorlinCore/Threads/ManualResetEvent.h"

#include <functional>
#include <memory>

namespace Zorlin {

/// A job of the ThreadPool. It is done when its body has returned or thrown.
class AsyncTask : public std::enable_shared_from_this<AsyncTask> {
public:
    using Body = std::function<void(std::shared_ptr<AsyncTask>)>;

    explicit AsyncTask(Body body)
        : m_body(std::move(body))
    {
    }

    bool IsDone() const { return m_done.IsSet(); }
    void Wait() const { m_done.Wait(); }

    /// False when the time ran out.
    bool WaitFor(std::uint64_t milliseconds) const { return m_done.WaitFor(milliseconds); }

private:
    friend class ThreadPool;

    Body m_body;
    ManualResetEvent m_done;
};

}
