#include "Ostrel/Sound/LoopPlayStream.h"

#include "Ostrel/Sound/PcmFormat.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <algorithm>

namespace Ostrel {

LoopPlayStream::LoopPlayStream(double seconds)
    : m_capacity(static_cast<size_t>((std::max(0.0, seconds) + 1) * MixerFormat.SampleRate))
{
    m_samples.reserve(m_capacity);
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
