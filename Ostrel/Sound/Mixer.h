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
    /// The last sample played dies away to silence over HoldRamp samples, and the mix comes back from silence over
    /// as many: neither is a step that would click, wherever in the output's blocks the hold falls.
    void HoldStreams() { m_isHeld = true; }
    void ResumeStreams() { m_isHeld = false; }

    /// 10 ms.
    static constexpr size_t HoldRamp = 480;

private:
    void dieAway(std::span<float> output);

    std::atomic<bool> m_isHeld = false;
    std::mutex m_mutex;
    /// How many samples have been mixed since the last hold, up to HoldRamp.
    size_t m_sinceHeld = HoldRamp;
    /// How many samples are left of dying away while held, and from what.
    size_t m_dyingSamples = 0;
    float m_lastSample = 0;
    std::vector<std::shared_ptr<PlayStream>> m_playStreams;
    std::vector<std::shared_ptr<LoopPlayStream>> m_loopStreams;
};

}
