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
    const bool isHeld = m_isHeld;
    // A held mix plays its streams on only for as long as it fades out, so that they go on from where it fell silent.
    const std::span<float> played = isHeld ? output.first(std::min(output.size(), m_level)) : output;
    if (played.empty())
        return;
    for (const auto& stream : m_playStreams)
        stream->MixInto(played);
    for (const auto& stream : m_loopStreams)
        stream->MixInto(played);
    std::erase_if(m_playStreams, IsFinished);
    for (float& sample : played) {
        if (isHeld)
            --m_level;
        else if (m_level == HoldRamp)
            break;
        else
            ++m_level;
        sample *= static_cast<float>(m_level) / HoldRamp;
    }
}

}
