/*
 * Keeps submitted samples in one private stream, which render adds on top of the mix.
 */
#include "Ostrel/Sound/SoundOut.h"

namespace Ostrel {

void SoundOut::Flush()
{
    m_submitted.Clear();
}

void SoundOut::Submit(std::span<const float> samples)
{
    m_submitted.WriteSamples(samples);
}

size_t SoundOut::GetQueuedCount() const
{
    return m_submitted.GetQueuedCount();
}

void SoundOut::render(std::span<float> output, std::optional<MediaTime> due)
{
    Mix(output, due);
    // Must follow Mix, which fills the buffer afresh.
    m_submitted.MixInto(output);
}

}
