#pragma once

#include "Ostrel/Sound/MixerStream.h"
#include "Ostrel/Sound/PcmFormat.h"

#include <cstddef>
#include <vector>

namespace Ostrel {

/// A sound that repeats: a ring of samples in MixerFormat, which can be heard while it is still being filled. It is
/// kept in blocks of a second, so that it grows without a copy: a piece of an hour takes the memory of an hour, and no
/// more while it is decoded.
class LoopPlayStream final : public MixerStream {
public:
    /// The ring holds up to a second more than `seconds`, since the length that a file declares is not exact. It
    /// takes only the memory of what has been written.
    explicit LoopPlayStream(double seconds);

    /// Appends up to `byteCount` bytes from the position of `source`. Throws when they do not fit.
    void WriteStream(Zorlin::Stream& source, size_t byteCount);
    void WriteSamples(std::span<const float> samples);
    /// Says that all is written. From now on the stream starts again at the written end instead of waiting there.
    void MarkComplete();

    /// For the mixer: adds the next samples to `output`.
    void MixInto(std::span<float> output);

private:
    static constexpr size_t BlockSize = MixerFormat.SampleRate;

    const size_t m_capacity;
    std::mutex m_mutex;
    std::vector<std::vector<float>> m_blocks;
    // Of all the samples written, and of the one that plays next.
    size_t m_size = 0;
    size_t m_position = 0;
    bool m_isComplete = false;
};

}
