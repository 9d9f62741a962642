#pragma once

#include "Ostrel/Sound/MixerStream.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace Ostrel {

/// A sound that plays once: a queue of samples in MixerFormat, filled by any thread while the mixer drains it.
/// Writing never waits. A stream that runs dry is silent until more arrives.
class PlayStream final : public MixerStream {
public:
    static constexpr size_t MaxBlockBytes = 960;

    /// Queues up to `byteCount` bytes from the position of `source`.
    void WriteStream(Zorlin::Stream& source, size_t byteCount);
    void WriteSamples(std::span<const float> samples);
    /// Queues the empty block that ends the stream. The mixer lets go of the stream when it gets there.
    void WriteEndOfStream();

    /// Drops what has not been played yet.
    void Clear();
    size_t GetQueuedCount() const;
    /// The samples written that have not been played yet.
    size_t GetSamplesAhead() const;

    /// Has the mixer call `onLow`, on its own thread and outside the stream's lock, whenever it leaves fewer than
    /// `samples` to play and the end of the stream has not been queued. The writer of a long sound so keeps no more
    /// than a window of it ahead of what plays.
    void CallWhenLow(size_t samples, std::function<void()> onLow);
    /// Whether everything up to the end of the stream has been played.
    bool HasEnded() const;

    /// For the mixer: adds the next samples to `output`.
    void MixInto(std::span<float> output);

private:
    mutable std::mutex m_mutex;
    std::deque<std::vector<float>> m_blocks;
    size_t m_playedOfFirstBlock = 0;
    size_t m_samplesAhead = 0;
    bool m_hasEnd = false;
    size_t m_lowMark = 0;
    std::shared_ptr<const std::function<void()>> m_onLow;
};

}
