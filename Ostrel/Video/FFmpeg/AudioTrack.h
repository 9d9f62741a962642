#pragma once

#include "Ostrel/Sound/FFmpeg/FFmpeg.h"

#include <span>

extern "C" {
#include <libavutil/audio_fifo.h>
}

namespace Ostrel::FFmpeg {

/// Turns timed pieces of sound into the unbroken run of equal frames that an audio encoder takes.
class AudioTrack {
public:
    AudioTrack(const PcmFormat& input, const AVCodecContext& encoder);

    void Append(std::span<const std::byte> bytes, MediaTime time);
    /// Says that nothing more comes, which releases the last, shorter frame.
    void End();
    /// Null when there is not enough sound for another frame.
    Pointer<AVFrame> TakeFrame();

private:
    void resample(const uint8_t** input, int sampleCount);
    Pointer<AVFrame> createFrame(int sampleCount) const;

    const PcmFormat m_input;
    const SampleLayout m_output;
    const int m_frameLength;
    Pointer<SwrContext> m_resampler;
    std::unique_ptr<AVAudioFifo, decltype(&av_audio_fifo_free)> m_resampled;
    int64_t m_takenSamples = 0;
    bool m_hasEnded = false;
};

}
