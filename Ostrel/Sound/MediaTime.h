#pragma once

#include <chrono>
#include <cstdint>

namespace Ostrel {

/// A length of time, or a position in a file or on the media clock, in units of 100 ns.
using MediaTime = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

/// The media clock: the one steady clock that stamps captured frames, captured sound and the steps of a recording.
inline MediaTime MediaNow()
{
    return std::chrono::duration_cast<MediaTime>(std::chrono::steady_clock::now().time_since_epoch());
}

constexpr double ToSeconds(MediaTime time)
{
    return std::chrono::duration<double>(time).count();
}

constexpr double ToMilliseconds(MediaTime time)
{
    return std::chrono::duration<double, std::milli>(time).count();
}

}
