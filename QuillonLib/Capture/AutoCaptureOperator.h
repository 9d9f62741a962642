#pragma once

#include <cstddef>
#include <memory>

namespace Ostrel::Kantelo {
class StreamResult;
}

namespace Zorlin {
class Path;
class Stream;
}

namespace Quillon {

class AudioItem;

/// What the steps of a recording can do to the slide show and its sound. The sounds only start; nothing waits for them.
class AutoCaptureOperator {
public:
    virtual ~AutoCaptureOperator() = default;

    /// One click: the next effect, or the next slide.
    virtual void NextSlide() = 0;
    /// The samples are in Ostrel::MixerFormat.
    virtual void PlayVoiceSamples(Zorlin::Stream& samples, size_t byteCount, float gain) = 0;
    virtual void PlayVoice(std::shared_ptr<Ostrel::Kantelo::StreamResult> stream, float gain) = 0;
    virtual void PlaySE(std::shared_ptr<AudioItem> item, float gain) = 0;
    virtual void StartBGM(const Zorlin::Path& file, float gain) = 0;
    virtual void StopBGM() = 0;
    /// Fades the music from its full level by `rate` per second.
    virtual void SetBgmGradient(float rate) = 0;
    /// Throws InvalidSlideOrClickPositonException when the show stands elsewhere; false when the recording is ending.
    virtual bool CheckSlidePosition(int slideIndex, int clickIndex) = 0;
};

}
