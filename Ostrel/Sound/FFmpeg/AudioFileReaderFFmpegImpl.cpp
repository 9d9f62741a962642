/*
 * Turns an audio file into sound of the requested PcmFormat, one piece per ReadSample call. A
 * Decoder supplies frames, and a resampler set up for the current input layout converts them. One
 * frame is kept between calls and handed out in slices, and the next is decoded only when it is
 * used up. After the last frame the resampler is drained until it yields nothing. No lock guards
 * this state, so calls on one reader must not overlap.
 */
#include "Ostrel/Sound/AudioFileReader.h"
#include "Ostrel/Sound/FFmpeg/Decoder.h"
#include "Ostrel/Utility/HrException.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/Stream.h"

#include <algorithm>
#include <new>
#include <vector>

namespace Ostrel {

namespace {

using namespace FFmpeg;

constexpr const char* ConfigureStep = "ConfigureAudioStream";

class AudioFileReaderFFmpegImpl final : public AudioFileReader {
public:
    AudioFileReaderFFmpegImpl(const Zorlin::Path& file, const PcmFormat& format)
        : m_decoder(file, AVMEDIA_TYPE_AUDIO)
        , m_format(format)
        , m_duration(m_decoder.MeasureDuration())
    {
        // Set up from the codec, so that there is a resampler to drain even if no frame ever
        // comes.
        configure(SampleLayout::Of(m_decoder.GetCodec()));
    }

    double GetDuration() const override { return m_duration; }

    size_t ReadSample(Zorlin::Stream& destination, ReadResult& result) override
    {
        try {
            return readSample(destination, result);
        } catch (const HrException& exception) {
            // The libraries tell of memory that ran out while a file that has been opened is decoded as an error
            // code, which is memory all the same. Their configuration says so for other causes too.
            if (exception.GetCode() == AVERROR(ENOMEM))
                ZORLIN_THROW(std::bad_alloc());
            throw;
        }
    }

private:
    size_t readSample(Zorlin::Stream& destination, ReadResult& result)
    {
        // The time follows from the bytes delivered before this piece, not from frame timestamps:
        // 192,000 bytes of 16-bit stereo at 48,000 Hz give 1 second.
        result = {.Time = ToSeconds(m_format.GetDuration(m_deliveredBytes))};
        size_t byteCount = 0;
        // A new frame has no samples, which equals the initial offset of 0, so the first call
        // decodes at once.
        if (m_frameOffset == m_frame->nb_samples && m_decoder.Read(*m_frame)) {
            if (const auto layout = SampleLayout::Of(*m_frame); layout != m_inputLayout)
                configure(layout);
            m_frameOffset = 0;
        }
        if (m_frameOffset < m_frame->nb_samples) {
            byteCount = convertNextSlice();
        } else {
            // The resampler still holds the last few samples.
            byteCount = convert(nullptr, 0);
            // Only an empty drain ends the stream. A slice may also yield 0 bytes while the
            // resampler holds its samples back, and the caller then has to read on.
            result.IsEndOfStream = byteCount == 0;
        }
        if (byteCount > 0)
            destination.Write(m_converted.data(), byteCount);
        m_deliveredBytes += byteCount;
        return byteCount;
    }

    void configure(const SampleLayout& input)
    {
        auto resampler = CreateResampler(input, SampleLayout::Of(m_format), ConfigureStep);
        // Initialised before it replaces the old one, so a failure leaves m_resampler and
        // m_inputLayout matching.
        Check(swr_init(resampler.get()), ConfigureStep);
        m_resampler = std::move(resampler);
        m_inputLayout = input;
    }

    // A frame of a few bytes can play for hours at a low rate, so it is converted a second of its samples at a time.
    size_t convertNextSlice()
    {
        // At least one sample, or a frame with a rate of 0 would never be used up.
        const int count = std::min(m_frame->nb_samples - m_frameOffset, std::max(m_frame->sample_rate, 1));
        const auto format = static_cast<AVSampleFormat>(m_frame->format);
        const bool isPlanar = av_sample_fmt_is_planar(format);
        const int channels = m_frame->ch_layout.nb_channels;
        // Planar channels lie in a plane each, packed ones share one. At sample 1000 of 16-bit
        // stereo this is 2000 bytes into each plane, or 4000 into the shared one.
        const size_t offset
            = static_cast<size_t>(m_frameOffset) * av_get_bytes_per_sample(format) * (isPlanar ? 1 : channels);
        m_slicePlanes.resize(isPlanar ? channels : 1);
        for (size_t plane = 0; plane < m_slicePlanes.size(); ++plane)
            m_slicePlanes[plane] = m_frame->extended_data[plane] + offset;
        m_frameOffset += count;
        return convert(m_slicePlanes.data(), count);
    }

    size_t convert(const uint8_t** planes, int sampleCount)
    {
        // An upper bound that counts the samples still held inside, so the output cannot overrun.
        const int room = Check(swr_get_out_samples(m_resampler.get(), sampleCount), "ReadSample");
        m_converted.resize(room * m_format.GetBlockSize());
        uint8_t* output = m_converted.data();
        const int converted = Check(swr_convert(m_resampler.get(), &output, room, planes, sampleCount), "ReadSample");
        if (m_format.BitsPerSample == MixerFormat.BitsPerSample)
            SilenceNonFinite(std::span(reinterpret_cast<float*>(output), converted * m_format.Channels));
        // Often less than the size of m_converted, whose tail is then not sound.
        return converted * m_format.GetBlockSize();
    }

    Decoder m_decoder;
    const PcmFormat m_format;
    const double m_duration;
    Pointer<AVFrame> m_frame = Own(av_frame_alloc());
    // The samples of the frame that have been converted.
    int m_frameOffset = 0;
    // These point into m_frame and are stale once the next frame is read.
    std::vector<const uint8_t*> m_slicePlanes;
    SampleLayout m_inputLayout{};
    Pointer<SwrContext> m_resampler;
    std::vector<uint8_t> m_converted;
    size_t m_deliveredBytes = 0;
};

}

std::shared_ptr<AudioFileReader> AudioFileReader::Create(const Zorlin::Path& file, const PcmFormat& format)
{
    // Opening and measuring happen here, so an unreadable file throws now and not at the first
    // read.
    return std::make_shared<AudioFileReaderFFmpegImpl>(file, format);
}

}
