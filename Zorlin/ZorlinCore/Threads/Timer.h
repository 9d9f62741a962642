#pragma once

#include <chrono>
#include <cstdint>

namespace Zorlin {

class Timer {
public:
    Timer() = delete;

    /// A steady tick that neither wraps nor follows changes of the calendar time. Only differences have a meaning.
    static std::uint64_t GetMilliseconds()
    {
        const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }
};

}
