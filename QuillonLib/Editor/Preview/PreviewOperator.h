#pragma once

#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/Property/Value.h"

#include <memory>

namespace Ostrel::Kantelo {
class StreamResult;
}

namespace Quillon {

class AudioItem;

/// What a PreviewPlayer drives. Times are in seconds, and gains are factors.
class PreviewOperator {
public:
    using Voice = std::shared_ptr<Ostrel::Kantelo::StreamResult>;

    virtual ~PreviewOperator() = default;

    // On the GUI thread.
    virtual void SetSlidePreviewTime(double time) = 0;
    virtual void SetProjectPreviewTime(double time) = 0;
    virtual void NotifyPreviewStateChanged() = 0;
    /// How long after it is started a sound is heard.
    virtual double GetSoundLatency() const { return 0; }

    // On the player's thread.
    /// Starts to synthesise a voice from `offset` on. Empty when there is no speech program to ask.
    virtual Voice SynthesizeVoice(const Zorlin::Property::Value& request, double offset) = 0;
    virtual void PlayVoice(const Voice& voice) = 0;
    virtual void PlaySE(const std::shared_ptr<AudioItem>& item, float gain) = 0;
    virtual void StartBGM(const Zorlin::Path& file, float gain) = 0;
    /// `rate` is the change of the music's level in a second.
    virtual void BgmGradient(float rate) = 0;
    virtual void StopBGM() = 0;
    /// Called a few times a second. It throws, and so ends the preview, when what was started can no longer be heard.
    virtual void CheckSound() { }
};

}
