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

    /// Fades out over the next HoldRamp samples, then mixes silence and leaves every stream where it is until
    /// ResumeStreams, so that what plays goes on from there. It comes back from silence over as many samples. Neither
    /// is a step that would click, wherever in the output's blocks the hold falls.
    void HoldStreams() { m_isHeld = true; }
    void ResumeStreams() { m_isHeld = false; }

    /// 10 ms.
    static constexpr size_t HoldRamp = 480;

private:
    std::atomic<bool> m_isHeld = false;
    std::mutex m_mutex;
    /// The level of the mix, in samples of a ramp: HoldRamp is full, 0 silent.
    size_t m_level = HoldRamp;
    std::vector<std::shared_ptr<PlayStream>> m_playStreams;
    std::vector<std::shared_ptr<LoopPlayStream>> m_loopStreams;
};

}
