#pragma once

#include "Ostrel/Sound/MixerStream.h"
#include "Ostrel/Sound/PcmFormat.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace Ostrel {

/// A sound that repeats: a ring of samples in MixerFormat, which can be heard while it is still being filled. It is
/// kept in blocks of a second, so that it grows without a copy: a piece of an hour takes the memory of an hour, and no
/// more while it is decoded.
///
/// A piece too long to be kept whole is streamed instead: the stream lets go of each block once it has been played,
/// and its writer repeats the piece itself, a window ahead of what plays.
class LoopPlayStream final : public MixerStream {
public:
    /// The ring holds up to a second more than `seconds`, since the length that a file declares is not exact. It
    /// takes only the memory of what has been written and, once streamed, not yet played.
    explicit LoopPlayStream(double seconds);

    /// Appends up to `byteCount` bytes from the position of `source`. Throws when they do not fit.
    void WriteStream(Zorlin::Stream& source, size_t byteCount);
    void WriteSamples(std::span<const float> samples);
    /// Says that all is written. From now on the stream starts again at the written end instead of waiting there.
    void MarkComplete();

    /// From now on lets go of what has been played, and has the mixer call `onLow`, on its own thread and outside the
    /// stream's lock, whenever it leaves fewer than `samples` to play. For a stream that is never marked complete.
    void StreamOnwards(size_t samples, std::function<void()> onLow);
    /// The samples written that have not been played yet; for a loop in memory, up to its written end.
    size_t GetSamplesAhead() const;

    /// For the mixer: adds the next samples to `output`.
    void MixInto(std::span<float> output);

private:
    static constexpr size_t BlockSize = MixerFormat.SampleRate;

    void dropPlayedBlocks();

    const size_t m_capacity;
    mutable std::mutex m_mutex;
    std::deque<std::vector<float>> m_blocks;
    // Of all the samples written, of the one that plays next, and of those in the blocks let go of: whole blocks.
    size_t m_size = 0;
    size_t m_position = 0;
    size_t m_dropped = 0;
    bool m_isComplete = false;
    size_t m_lowMark = 0;
    std::shared_ptr<const std::function<void()>> m_onLow;
};

}
