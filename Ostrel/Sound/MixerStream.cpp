/*
 * Applies the gain and the ramp while adding a stream's samples to the mix. The gain is atomic,
 * while the ramp's level and step change together under a mutex.
 */
#include "Ostrel/Sound/MixerStream.h"

#include "Ostrel/Sound/PcmFormat.h"
#include "ZorlinCore/Files/Stream.h"

#include <algorithm>

namespace Ostrel {

void MixerStream::SetGain(float gain)
{
    // Fixed point, rounded down: 0.5 is stored as 2048.
    m_gain = static_cast<uint64_t>(std::max(0.0f, gain) * UnityGain);
}

void MixerStream::StartRamp(float ratePerSecond)
{
    const std::scoped_lock lock(m_rampMutex);
    // The step per sample, cut towards zero: -0.5 gives -174.
    m_rampStep = static_cast<int64_t>(double{ratePerSecond} / MixerFormat.SampleRate * FullRampLevel);
    m_rampLevel = FullRampLevel;
}

void MixerStream::addSamples(std::span<const float> samples, std::span<float> output)
{
    const float factorPerLevel = static_cast<float>(m_gain) / UnityGain / FullRampLevel;
    const std::scoped_lock lock(m_rampMutex);
    for (size_t index = 0; index < samples.size(); ++index) {
        output[index] += samples[index] * (factorPerLevel * static_cast<float>(m_rampLevel));
        // Clamped, so a finished fade stays at 0.
        m_rampLevel = std::clamp<int64_t>(m_rampLevel + m_rampStep, 0, FullRampLevel);
    }
}

std::vector<float> MixerStream::readSamples(Zorlin::Stream& source, size_t byteCount)
{
    std::vector<float> samples(byteCount / sizeof(float));
    // A short read shrinks the result, and bytes short of a whole float are left out.
    samples.resize(source.Read(samples.data(), samples.size() * sizeof(float)) / sizeof(float));
    return samples;
}

}
