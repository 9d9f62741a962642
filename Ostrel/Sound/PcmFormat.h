#pragma once

#include "Ostrel/Sound/MediaTime.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Ostrel {

/// Interleaved sound samples: floats when they have 32 bits, otherwise integers of 8 (unsigned) or 16 bits.
struct PcmFormat {
    uint32_t BitsPerSample = 16;
    uint32_t SampleRate = 44'100;
    uint32_t Channels = 2;

    /// The bytes of one sample of every channel.
    constexpr size_t GetBlockSize() const { return size_t{BitsPerSample} / 8 * Channels; }

    /// How long the given amount of sound plays.
    constexpr MediaTime GetDuration(size_t byteCount) const
    {
        return MediaTime(static_cast<int64_t>(byteCount / GetBlockSize()) * MediaTime::period::den / SampleRate);
    }

    /// The bytes of the whole blocks that fit into a duration, which must not be negative.
    constexpr size_t GetByteCount(MediaTime duration) const
    {
        return static_cast<size_t>(duration.count() * SampleRate / MediaTime::period::den) * GetBlockSize();
    }

    bool operator==(const PcmFormat&) const = default;
};

/// A sample that is no number or infinite would spoil all that is mixed or encoded with it, so it becomes silence.
inline void SilenceNonFinite(std::span<float> samples)
{
    for (float& sample : samples) {
        if (!std::isfinite(sample))
            sample = 0;
    }
}

/// What the streams of a SoundOut hold.
inline constexpr PcmFormat MixerFormat{.BitsPerSample = 32, .SampleRate = 48'000, .Channels = 1};

}
