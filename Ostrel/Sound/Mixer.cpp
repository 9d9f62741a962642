#include "Ostrel/Sound/Mixer.h"

#include <algorithm>

namespace Ostrel {

namespace {

// A writer that failed leaves no end mark. Its stream is over once it has run dry and nobody else holds it.
bool IsFinished(const std::shared_ptr<PlayStream>& stream)
{
    return stream->HasEnded() || (stream.use_count() == 1 && stream->GetQueuedCount() == 0);
}

}

std::shared_ptr<PlayStream> Mixer::CreatePlayStream()
{
    auto stream = std::make_shared<PlayStream>();
    const std::scoped_lock lock(m_mutex);
    return m_playStreams.emplace_back(std::move(stream));
}

std::shared_ptr<LoopPlayStream> Mixer::CreateLoopPlayStream(double seconds)
{
    auto stream = std::make_shared<LoopPlayStream>(seconds);
    const std::scoped_lock lock(m_mutex);
    return m_loopStreams.emplace_back(std::move(stream));
}

void Mixer::RemoveLoopPlayStream(const std::shared_ptr<LoopPlayStream>& stream)
{
    const std::scoped_lock lock(m_mutex);
    std::erase(m_loopStreams, stream);
}

void Mixer::ClearPlayStreams()
{
    const std::scoped_lock lock(m_mutex);
    m_playStreams.clear();
}

void Mixer::ClearLoopPlayStreams()
{
    const std::scoped_lock lock(m_mutex);
    m_loopStreams.clear();
}

void Mixer::Mix(std::span<float> output)
{
    std::ranges::fill(output, 0.0f);
    const std::scoped_lock lock(m_mutex);
    if (m_isHeld) {
        dieAway(output);
        return;
    }
    for (const auto& stream : m_playStreams)
        stream->MixInto(output);
    for (const auto& stream : m_loopStreams)
        stream->MixInto(output);
    std::erase_if(m_playStreams, IsFinished);
    for (float& sample : output) {
        if (m_sinceHeld == HoldRamp)
            break;
        sample *= static_cast<float>(++m_sinceHeld) / HoldRamp;
    }
    m_dyingSamples = HoldRamp;
    if (!output.empty())
        m_lastSample = output.back();
}

// Fading the streams out would move them on, and the sound after the hold would not go on where it stopped. So the
// last sample alone goes down to silence in a line.
void Mixer::dieAway(std::span<float> output)
{
    m_sinceHeld = 0;
    for (float& sample : output) {
        if (m_dyingSamples == 0)
            break;
        sample = m_lastSample * static_cast<float>(--m_dyingSamples) / HoldRamp;
    }
}

}
