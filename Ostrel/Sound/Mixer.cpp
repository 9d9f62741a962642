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

void Mixer::Mix(std::span<float> output, std::optional<MediaTime> due)
{
    std::ranges::fill(output, 0.0f);
    const std::scoped_lock lock(m_mutex);
    while (!output.empty()) {
        const size_t count = countSamplesBeforeChange(output.size(), due);
        if (count == 0) {
            m_isHeld = m_holdChanges.front().IsHeld;
            m_holdChanges.pop_front();
            continue;
        }
        const std::span<float> part = output.first(count);
        if (m_isHeld)
            dieAway(part);
        else
            mixStreams(part);
        output = output.subspan(count);
        if (due)
            *due += MixerFormat.GetDuration(count * sizeof(float));
    }
}

void Mixer::changeHold(MediaTime at, bool isHeld)
{
    const std::scoped_lock lock(m_mutex);
    // Taken in order: one that is due before an earlier one takes effect right after it.
    m_holdChanges.push_back({at, isHeld});
}

// How many of the next samples are mixed before the next change of the hold.
size_t Mixer::countSamplesBeforeChange(size_t available, std::optional<MediaTime> due) const
{
    if (m_holdChanges.empty())
        return available;
    if (!due || m_holdChanges.front().At <= *due)
        return 0;
    // The change takes effect at the sample due nearest to it: the clock's units do not part samples evenly.
    constexpr int64_t Second = MediaTime::period::den;
    const int64_t until = (m_holdChanges.front().At - *due).count();
    const int64_t count = (until * MixerFormat.SampleRate + Second / 2) / Second;
    return static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(available), count));
}

void Mixer::mixStreams(std::span<float> output)
{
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
