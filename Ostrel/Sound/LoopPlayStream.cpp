#include "Ostrel/Sound/LoopPlayStream.h"

#include "Ostrel/Sound/PcmFormat.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <algorithm>

namespace Ostrel {

LoopPlayStream::LoopPlayStream(double seconds)
    : m_capacity(static_cast<size_t>((std::max(0.0, seconds) + 1) * MixerFormat.SampleRate))
{
}

void LoopPlayStream::WriteStream(Zorlin::Stream& source, size_t byteCount)
{
    WriteSamples(readSamples(source, byteCount));
}

void LoopPlayStream::WriteSamples(std::span<const float> samples)
{
    const std::scoped_lock lock(m_mutex);
    if (samples.size() > m_capacity - m_samples.size())
        ZORLIN_THROW(Zorlin::InvalidOperationException("the size fo LoopPlayStream's buffer is too small"));
    // The ring grows by what is written, never by what a file declares, and by a quarter at a time, so that the
    // copy of a long piece while it grows takes little more than the piece.
    if (const size_t needed = m_samples.size() + samples.size(); needed > m_samples.capacity()) {
        const size_t grown = std::max(needed, m_samples.size() + m_samples.size() / 4 + MixerFormat.SampleRate);
        m_samples.reserve(std::min(grown, m_capacity));
    }
    m_samples.insert(m_samples.end(), samples.begin(), samples.end());
    SilenceNonFinite(std::span(m_samples).last(samples.size()));
}

void LoopPlayStream::MarkComplete()
{
    const std::scoped_lock lock(m_mutex);
    m_isComplete = true;
}

void LoopPlayStream::MixInto(std::span<float> output)
{
    const std::scoped_lock lock(m_mutex);
    while (!output.empty()) {
        if (m_isComplete && m_position == m_samples.size())
            m_position = 0;
        const size_t count = std::min(m_samples.size() - m_position, output.size());
        if (count == 0)
            return;
        addSamples(std::span(m_samples).subspan(m_position, count), output);
        output = output.subspan(count);
        m_position += count;
    }
}

}
