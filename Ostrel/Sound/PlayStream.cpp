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
    while (!samples.empty()) {
        const auto block = samples.first(std::min(samples.size(), MaxBlockBytes / sizeof(float)));
        samples = samples.subspan(block.size());
        SilenceNonFinite(blocks.emplace_back(block.begin(), block.end()));
    }
    const std::scoped_lock lock(m_mutex);
    std::ranges::move(blocks, std::back_inserter(m_blocks));
}

void PlayStream::WriteEndOfStream()
{
    const std::scoped_lock lock(m_mutex);
    m_blocks.emplace_back();
}

void PlayStream::Clear()
{
    const std::scoped_lock lock(m_mutex);
    m_blocks.clear();
    m_playedOfFirstBlock = 0;
}

size_t PlayStream::GetQueuedCount() const
{
    const std::scoped_lock lock(m_mutex);
    return m_blocks.size();
}

bool PlayStream::HasEnded() const
{
    const std::scoped_lock lock(m_mutex);
    return !m_blocks.empty() && m_blocks.front().empty();
}

void PlayStream::MixInto(std::span<float> output)
{
    const std::scoped_lock lock(m_mutex);
    while (!output.empty() && !m_blocks.empty() && !m_blocks.front().empty()) {
        const auto rest = std::span(m_blocks.front()).subspan(m_playedOfFirstBlock);
        const size_t count = std::min(rest.size(), output.size());
        addSamples(rest.first(count), output);
        output = output.subspan(count);
        m_playedOfFirstBlock += count;
        if (count == rest.size()) {
            m_blocks.pop_front();
            m_playedOfFirstBlock = 0;
        }
    }
}

}
