#pragma once

#include "ZorlinCore/Text/String.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace Zorlin {

/// What a background task and its watcher share: the progress, the current step's text and the request to stop.
class ProgressInfo {
public:
    /// The progress of a finished task.
    static constexpr std::int32_t Complete = 1024;

    /// Fractions of 1, rounded down to units of 1 / Complete.
    void SetProgress(double fraction);
    void AddProgress(double delta);
    std::int32_t GetProgress() const { return m_progress; }

    void SetMessage(StringRef text);

    /// Null until a message was set.
    std::shared_ptr<const String> GetMessage() const;

    void Cancel() { m_isCanceled = true; }
    bool IsCanceled() const { return m_isCanceled; }

    /// Back to no progress, no message and no request to stop, for another run.
    void Reset();

private:
    std::atomic<std::int32_t> m_progress = 0;
    std::atomic<bool> m_isCanceled = false;
    mutable std::mutex m_messageMutex;
    std::shared_ptr<const String> m_message;
};

}
