#include "Ostrel/Sound/PlayStream.h"

#include "Ostrel/Sound/PcmFormat.h"

#include <algorithm>

namespace Ostrel {

void PlayStream::WriteStream(Zorlin::Stream& source, size_t byteCount)
{
    WriteSamples(readSamples(source, byteCount));
}

void PlayStream::WriteSamples(std::span<const float> samples)
{
    // The lock is taken per block, so that a long sound does not keep the mixer waiting.
    while (!samples.empty()) {
        const auto block = samples.first(std::min(samples.size(), MaxBlockBytes / sizeof(float)));
        samples = samples.subspan(block.size());
        std::vector<float> copy(block.begin(), block.end());
        SilenceNonFinite(copy);
        const std::scoped_lock lock(m_mutex);
        m_blocks.push_back(std::move(copy));
    }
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
