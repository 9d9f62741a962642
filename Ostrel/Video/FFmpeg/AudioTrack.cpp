/*
 * Converts timed sound to the encoder's sample layout and cuts it into frames of the encoder's
 * length. Append tells the resampler when a piece belongs, and the resampler pads, drops or
 * stretches to keep to that time; the result collects in m_resampled, from which TakeFrame reads.
 * End flushes the resampler, after which TakeFrame also gives out a short rest. The encoder must
 * be open before it is passed in, since its frame size is set by opening it.
 */
#include "Ostrel/Video/FFmpeg/AudioTrack.h"

#include "Ostrel/Sound/PcmFormat.h"

#include <algorithm>
#include <cstring>

namespace Ostrel::FFmpeg {

namespace {

constexpr const char* FormatStep = "InvalidExportAudioFormat";
constexpr const char* WriteStep = "WriteAudioSamples";

// Sound that is further from its time than the first limit is stretched towards it, too slightly to be heard.
// Beyond the second, which is less than a video frame, silence is put in or samples are dropped.
constexpr double StretchFromSeconds = 0.002;
constexpr double JumpFromSeconds = 0.025;
constexpr double MaxStretch = 0.001;

}

AudioTrack::AudioTrack(const PcmFormat& input, const AVCodecContext& encoder)
    : m_input(input)
    , m_output(SampleLayout::Of(encoder))
    , m_frameLength(encoder.frame_size)
    , m_resampler(CreateResampler(SampleLayout::Of(input), m_output, FormatStep))
    , m_resampled(
          av_audio_fifo_alloc(m_output.Format, m_output.Channels.nb_channels, m_frameLength), av_audio_fifo_free)
{
    if (!m_resampled)
        throw std::bad_alloc();
    SwrContext* resampler = m_resampler.get();
    // Forces a real resampler even when both rates are equal, since stretching needs one.
    Check(av_opt_set_int(resampler, "flags", SWR_FLAG_RESAMPLE, 0), FormatStep);
    // The output starts at time 0, so sound that begins later gets silence before it.
    Check(av_opt_set_int(resampler, "first_pts", 0, 0), FormatStep);
    Check(av_opt_set_double(resampler, "min_comp", StretchFromSeconds, 0), FormatStep);
    Check(av_opt_set_double(resampler, "min_hard_comp", JumpFromSeconds, 0), FormatStep);
    Check(av_opt_set_double(resampler, "max_soft_comp", MaxStretch, 0), FormatStep);
    Check(swr_init(resampler), FormatStep);
}

void AudioTrack::Append(std::span<const std::byte> bytes, MediaTime time)
{
    if (bytes.empty())
        return;
    // The resampler counts time in units of 1 / (input rate * output rate) seconds.
    const int64_t unitsPerSecond = int64_t{m_input.SampleRate} * m_output.Rate;
    // At 48000 Hz on both sides a second is 2,304,000,000 units, too many for a 32-bit int.
    swr_next_pts(m_resampler.get(), av_rescale(time.count(), unitsPerSecond, MediaTime::period::den));
    const int sampleCount = static_cast<int>(bytes.size() / m_input.GetBlockSize());
    if (m_input.BitsPerSample != MixerFormat.BitsPerSample) {
        const auto* input = reinterpret_cast<const uint8_t*>(bytes.data());
        return resample(&input, sampleCount);
    }
    // Samples as wide as the mixer's are taken as floats. They are copied because the input is
    // read-only and need not be aligned for float.
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    SilenceNonFinite(samples);
    const auto* input = reinterpret_cast<const uint8_t*>(samples.data());
    resample(&input, sampleCount);
}

void AudioTrack::End()
{
    // A null input makes the resampler give out the samples it still holds back.
    resample(nullptr, 0);
    m_hasEnded = true;
}

Pointer<AVFrame> AudioTrack::TakeFrame()
{
    const int sampleCount = std::min(av_audio_fifo_size(m_resampled.get()), m_frameLength);
    // With frames of 1024, 2500 samples give two frames at 0 and 1024. The other 452 wait for more
    // sound or, after End, leave as a short frame at 2048.
    if (sampleCount < (m_hasEnded ? 1 : m_frameLength))
        return nullptr;
    auto frame = createFrame(sampleCount);
    Check(av_audio_fifo_read(m_resampled.get(), reinterpret_cast<void**>(frame->data), sampleCount), WriteStep);
    frame->pts = m_takenSamples;
    m_takenSamples += sampleCount;
    return frame;
}

void AudioTrack::resample(const uint8_t** input, int sampleCount)
{
    // The estimate is an upper bound and can be 0, but a frame buffer needs at least one sample.
    const int room = std::max(1, Check(swr_get_out_samples(m_resampler.get(), sampleCount), WriteStep));
    const auto output = createFrame(room);
    const int converted = Check(swr_convert(m_resampler.get(), output->data, room, input, sampleCount), WriteStep);
    // The FIFO grows when needed, so its initial size is no limit on how much may wait.
    Check(av_audio_fifo_write(m_resampled.get(), reinterpret_cast<void**>(output->data), converted), WriteStep);
}

Pointer<AVFrame> AudioTrack::createFrame(int sampleCount) const
{
    auto frame = Own(av_frame_alloc());
    frame->format = m_output.Format;
    frame->sample_rate = m_output.Rate;
    frame->ch_layout = m_output.Channels;
    frame->nb_samples = sampleCount;
    Check(av_frame_get_buffer(frame.get(), 0), WriteStep);
    return frame;
}

}
