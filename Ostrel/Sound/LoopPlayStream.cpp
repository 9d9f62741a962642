/*
 * Holds samples in blocks of a second that writers append to and the mixer reads from. Running
 * counts place everything, with m_dropped <= m_position <= m_size. One mutex guards them, and the
 * low-mark callback runs after it is released.
 */
#include "Ostrel/Sound/LoopPlayStream.h"

#include "Ostrel/Sound/PcmFormat.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <algorithm>

namespace Ostrel {

// A negative length counts as 0: 2.5 seconds give room for 168,000 samples, -3 for 48,000.
LoopPlayStream::LoopPlayStream(double seconds)
    : m_capacity(static_cast<size_t>((std::max(0.0, seconds) + 1) * MixerFormat.SampleRate))
{
}

void LoopPlayStream::WriteStream(Zorlin::Stream& source, size_t byteCount)
{
    // The source is read before the lock is taken, so a slow read does not hold up the mixer.
    WriteSamples(readSamples(source, byteCount));
}

void LoopPlayStream::WriteSamples(std::span<const float> samples)
{
    const std::scoped_lock lock(m_mutex);
    // Checked before anything is appended, so a write fits whole or leaves the stream unchanged.
    // Dropped blocks give their room back.
    if (samples.size() > m_capacity - (m_size - m_dropped))
        ZORLIN_THROW(Zorlin::InvalidOperationException("the size fo LoopPlayStream's buffer is too small"));
    // The ring grows by what is written, never by what a file declares.
    while (!samples.empty()) {
        // Every block but the last is full, which the index arithmetic in MixInto relies on.
        if (m_size % BlockSize == 0)
            m_blocks.emplace_back().reserve(BlockSize);
        std::vector<float>& block = m_blocks.back();
        const auto part = samples.first(std::min(samples.size(), BlockSize - block.size()));
        block.insert(block.end(), part.begin(), part.end());
        SilenceNonFinite(std::span(block).last(part.size()));
        m_size += part.size();
        samples = samples.subspan(part.size());
    }
}

void LoopPlayStream::MarkComplete()
{
    const std::scoped_lock lock(m_mutex);
    m_isComplete = true;
}

void LoopPlayStream::StreamOnwards(size_t samples, std::function<void()> onLow)
{
    const std::scoped_lock lock(m_mutex);
    m_lowMark = samples;
    // Shared, so that a call under way keeps its function alive when another replaces it.
    m_onLow = std::make_shared<const std::function<void()>>(std::move(onLow));
    dropPlayedBlocks();
}

size_t LoopPlayStream::GetSamplesAhead() const
{
    const std::scoped_lock lock(m_mutex);
    return m_size - m_position;
}

void LoopPlayStream::MixInto(std::span<float> output)
{
    std::unique_lock lock(m_mutex);
    while (!output.empty()) {
        // Inside the loop, so a short piece can repeat several times in one output. An empty one
        // stays at 0 and leaves by the break below.
        if (m_isComplete && m_position == m_size)
            m_position = 0;
        // Up to the written end, which a loop that is still being filled waits at.
        if (m_position == m_size)
            break;
        // With 48,000 dropped, position 100,000 is sample 4,000 of block 1.
        const auto rest = std::span(m_blocks[(m_position - m_dropped) / BlockSize]).subspan(m_position % BlockSize);
        const size_t count = std::min(rest.size(), output.size());
        addSamples(rest.first(count), output);
        output = output.subspan(count);
        m_position += count;
    }
    if (!m_onLow)
        return;
    dropPlayedBlocks();
    if (m_size - m_position >= m_lowMark)
        return;
    const auto onLow = m_onLow;
    // The callback may write to this stream, which would deadlock under the lock.
    lock.unlock();
    (*onLow)();
}

void LoopPlayStream::dropPlayedBlocks()
{
    while (m_position - m_dropped >= BlockSize) {
        m_blocks.pop_front();
        m_dropped += BlockSize;
    }
}

}
