#pragma once

#include "Ostrel/Sound/LoopPlayStream.h"
#include "Ostrel/Sound/MediaTime.h"
#include "Ostrel/Sound/PcmFormat.h"
#include "Ostrel/Sound/PlayStream.h"

#include <deque>
#include <memory>
#include <optional>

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

    /// Overwrites `output` with the next samples of all streams. A device that works ahead tells when its first sample
    /// was due to be made, on the media clock; without, a hold or resumption takes effect at its first sample.
    void Mix(std::span<float> output, std::optional<MediaTime> due = std::nullopt);

    /// Mixes silence from the sample due at `at` and leaves every stream where it is until ResumeStreams, so that
    /// what plays goes on from there. The last sample played dies away to silence over HoldRamp samples, and the mix
    /// comes back from silence over as many: neither is a step that would click, wherever in the output's blocks the
    /// hold falls.
    ///
    /// A device that asks late for its samples still holds and resumes at the sample due at `at`, so that the sound
    /// stops where its time says, not where the device happened to ask.
    void HoldStreams(MediaTime at = MediaTime::min()) { changeHold(at, true); }
    void ResumeStreams(MediaTime at = MediaTime::min()) { changeHold(at, false); }

    /// 10 ms.
    static constexpr size_t HoldRamp = 480;

private:
    struct HoldChange {
        MediaTime At;
        bool IsHeld;
    };

    void changeHold(MediaTime at, bool isHeld);
    size_t countSamplesBeforeChange(size_t available, std::optional<MediaTime> due) const;
    void mixStreams(std::span<float> output);
    void dieAway(std::span<float> output);

    std::mutex m_mutex;
    bool m_isHeld = false;
    /// In the order in which they were asked for.
    std::deque<HoldChange> m_holdChanges;
    /// How many samples have been mixed since the last hold, up to HoldRamp.
    size_t m_sinceHeld = HoldRamp;
    /// How many samples are left of dying away while held, and from what.
    size_t m_dyingSamples = 0;
    float m_lastSample = 0;
    std::vector<std::shared_ptr<PlayStream>> m_playStreams;
    std::vector<std::shared_ptr<LoopPlayStream>> m_loopStreams;
};

}
