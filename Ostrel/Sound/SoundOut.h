#pragma once

#include "Ostrel/Sound/Mixer.h"
#include "Ostrel/Sound/PcmFormat.h"

namespace Ostrel {

/// A mixer that plays through the default output device. Several may exist at once, and any thread may use them.
/// A test double needs only the device operations, and hears the streams by calling Mix.
class SoundOut : public Mixer {
public:
    using PlayStream = Ostrel::PlayStream;
    using LoopPlayStream = Ostrel::LoopPlayStream;

    /// Enough to ride out a busy moment, too little to be noticed.
    static constexpr MediaTime DefaultLatency = std::chrono::milliseconds(60);

    /// Connects to the sound server; throws HrException when none answers. The mixer works ahead of the device by
    /// `latency`: every sound begins that much later, and a shorter stall of the machine does not interrupt it.
    static std::shared_ptr<SoundOut> Create(MediaTime latency = DefaultLatency);

    virtual ~SoundOut() = default;

    virtual bool IsOpen() const = 0;
    /// Opens the output voice, stopped. Throws HrException with the step "CreateSourceVoice".
    virtual void Open() = 0;
    virtual void Close() = 0;
    /// Starts or resumes playing; the output must be open. One that has lost its sound server connects again, and
    /// throws HrException when none answers.
    virtual void Start() = 0;
    /// Pauses. Harmless on an output that is not open.
    virtual void Stop() = 0;
    /// How far the mixer works ahead of the device: how long after it is started a sound is heard. An output without
    /// a device hears it at once.
    virtual MediaTime GetLatency() const { return {}; }
    /// Drops what the device holds and has not played yet, so that streams cleared from the mixer fall silent at once
    /// rather than the latency later. An output without a device holds nothing.
    virtual void DropPending() { }

    /// Drops the submitted samples that have not been played yet.
    void Flush();
    /// Queues samples in MixerFormat behind those submitted before, for callers that need no stream of their own.
    void Submit(std::span<const float> samples);
    /// The blocks of submitted samples that have not been played yet.
    size_t GetQueuedCount() const;

protected:
    /// Overwrites `output` with what the device plays next; `due` as for Mix.
    void render(std::span<float> output, std::optional<MediaTime> due = std::nullopt);

private:
    PlayStream m_submitted;
};

}
