#pragma once

#include "Ostrel/Sound/LoopPlayStream.h"
#include "Ostrel/Sound/PlayStream.h"

#include <atomic>
#include <memory>

namespace Ostrel {

/// Sums any number of streams into one signal in MixerFormat. It knows no device, and any thread may call it.
class Mixer {
public:
    std::shared_ptr<PlayStream> CreatePlayStream();
    std::shared_ptr<LoopPlayStream> CreateLoopPlayStream(double seconds);
    void RemoveLoopPlayStream(const std::shared_ptr<LoopPlayStream>& stream);

    /// Silence all streams of a kind. Their writers may go on writing, unheard.
    void ClearPlayStreams();
    void ClearLoopPlayStreams();

    /// Overwrites `output` with the next samples of all streams.
    void Mix(std::span<float> output);

    /// Mixes silence and leaves every stream where it is until ResumeStreams, so that what plays goes on from there.
    /// It comes back from silence over the first ResumeRamp samples, and not in a step that would click.
    void HoldStreams() { m_isHeld = true; }
    void ResumeStreams() { m_isHeld = false; }

    /// 10 ms.
    static constexpr size_t ResumeRamp = 480;

private:
    std::atomic<bool> m_isHeld = false;
    std::mutex m_mutex;
    /// How many samples have been mixed since the last hold, up to ResumeRamp.
    size_t m_sinceHeld = ResumeRamp;
    std::vector<std::shared_ptr<PlayStream>> m_playStreams;
    std::vector<std::shared_ptr<LoopPlayStream>> m_loopStreams;
};

}
