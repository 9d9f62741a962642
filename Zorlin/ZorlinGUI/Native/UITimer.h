#pragma once

#include <cstdint>
#include <functional>

namespace Zorlin::GUI {

/// A handle to a timer that fires on the GUI thread. The timer outlives its handles: whoever gives it a callback that
/// refers to an object must Stop it in that object's destructor.
class UITimer {
public:
    using Callback = std::function<void(UITimer&)>;

    /// Refers to no timer.
    UITimer() = default;

    /// Starts a timer that fires until it is stopped.
    UITimer(Callback callback, std::uint32_t intervalMs);

    /// Starts a timer that fires once.
    static void SetTimer(Callback callback, std::uint32_t delayMs);

    /// May be called from the callback, and more than once. Always true.
    bool Stop();

    bool IsRunning() const;

    /// The firings so far, the current one included, as the callback's argument knows them.
    std::uint64_t GetFireCount() const { return m_fireCount; }

private:
    static void fire(std::uint64_t id);

    std::uint64_t m_id = 0;
    std::uint64_t m_fireCount = 0;
};

}
