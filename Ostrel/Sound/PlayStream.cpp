/*
 * Passes samples from writing threads to the mixer through a queue of blocks under one mutex.
 * Writers cut their input into blocks and append them, and MixInto takes them from the front, with
 * m_playedOfFirstBlock telling how far it got in the first. An empty block marks the end: it stays
 * at the front once reached, which is what HasEnded looks for.
 */
#include "Ostrel/Sound/PlayStream.h"

#include "Ostrel/Sound/PcmFormat.h"

#include <algorithm>
#include <iterator>

namespace Ostrel {

void PlayStream::WriteStream(Zorlin::Stream& source, size_t byteCount)
{
    WriteSamples(readSamples(source, byteCount));
}

void PlayStream::WriteSamples(std::span<const float> samples)
{
    // The blocks are made before the lock is taken, so that a long sound keeps the mixer waiting only while they are
    // queued, and all at once, so that the mixer never plays the start of a write and then a hole.
    std::vector<std::vector<float>> blocks;
    const size_t count = samples.size();
    while (!samples.empty()) {
        // At 960 bytes a block holds 240 floats, so 600 samples become blocks of 240, 240 and 120.
        // Empty input makes no block, since an empty one would end the stream.
        const auto block = samples.first(std::min(samples.size(), MaxBlockBytes / sizeof(float)));
        samples = samples.subspan(block.size());
        SilenceNonFinite(blocks.emplace_back(block.begin(), block.end()));
    }
    const std::scoped_lock lock(m_mutex);
    std::ranges::move(blocks, std::back_inserter(m_blocks));
    m_samplesAhead += count;
}

void PlayStream::WriteEndOfStream()
{
    const std::scoped_lock lock(m_mutex);
    m_blocks.emplace_back();
    m_hasEnd = true;
}

void PlayStream::Clear()
{
    const std::scoped_lock lock(m_mutex);
    m_blocks.clear();
    m_playedOfFirstBlock = 0;
    m_samplesAhead = 0;
}

size_t PlayStream::GetQueuedCount() const
{
    const std::scoped_lock lock(m_mutex);
    return m_blocks.size();
}

size_t PlayStream::GetSamplesAhead() const
{
    const std::scoped_lock lock(m_mutex);
    return m_samplesAhead;
}

void PlayStream::CallWhenLow(size_t samples, std::function<void()> onLow)
{
    const std::scoped_lock lock(m_mutex);
    m_lowMark = samples;
    m_onLow = onLow ? std::make_shared<const std::function<void()>>(std::move(onLow)) : nullptr;
}

bool PlayStream::HasEnded() const
{
    const std::scoped_lock lock(m_mutex);
    return !m_blocks.empty() && m_blocks.front().empty();
}

void PlayStream::MixInto(std::span<float> output)
{
    std::unique_lock lock(m_mutex);
    while (!output.empty() && !m_blocks.empty() && !m_blocks.front().empty()) {
        // With 200 of 240 samples played, an output of 100 takes the last 40, drops the block and
        // takes 60 from the next.
        const auto rest = std::span(m_blocks.front()).subspan(m_playedOfFirstBlock);
        const size_t count = std::min(rest.size(), output.size());
        addSamples(rest.first(count), output);
        output = output.subspan(count);
        m_playedOfFirstBlock += count;
        m_samplesAhead -= count;
        if (count == rest.size()) {
            m_blocks.pop_front();
            m_playedOfFirstBlock = 0;
        }
    }
    if (!m_onLow || m_hasEnd || m_samplesAhead >= m_lowMark)
        return;
    // The copied pointer keeps the function alive if CallWhenLow replaces it meanwhile, and with
    // the lock released the function can write to this stream.
    const auto onLow = m_onLow;
    lock.unlock();
    (*onLow)();
}

}
