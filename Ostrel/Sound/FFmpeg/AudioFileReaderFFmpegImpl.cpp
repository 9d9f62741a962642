#include "Ostrel/Sound/AudioFileReader.h"
#include "Ostrel/Sound/FFmpeg/Decoder.h"
#include "ZorlinCore/Files/Stream.h"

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
        configure(SampleLayout::Of(m_decoder.GetCodec()));
    }

    double GetDuration() const override { return m_duration; }

    size_t ReadSample(Zorlin::Stream& destination, ReadResult& result) override
    {
        result = {.Time = ToSeconds(m_format.GetDuration(m_deliveredBytes))};
        size_t byteCount = 0;
        if (m_decoder.Read(*m_frame)) {
            if (const auto layout = SampleLayout::Of(*m_frame); layout != m_inputLayout)
                configure(layout);
            byteCount = convert(const_cast<const uint8_t**>(m_frame->extended_data), m_frame->nb_samples);
        } else {
            // The resampler still holds the last few samples.
            byteCount = convert(nullptr, 0);
            result.IsEndOfStream = byteCount == 0;
        }
        if (byteCount > 0)
            destination.Write(m_converted.data(), byteCount);
        m_deliveredBytes += byteCount;
        return byteCount;
    }

private:
    void configure(const SampleLayout& input)
    {
        auto resampler = CreateResampler(input, SampleLayout::Of(m_format), ConfigureStep);
        Check(swr_init(resampler.get()), ConfigureStep);
        m_resampler = std::move(resampler);
        m_inputLayout = input;
    }

    size_t convert(const uint8_t** planes, int sampleCount)
    {
        const int room = Check(swr_get_out_samples(m_resampler.get(), sampleCount), "ReadSample");
        m_converted.resize(room * m_format.GetBlockSize());
        uint8_t* output = m_converted.data();
        const int converted = Check(swr_convert(m_resampler.get(), &output, room, planes, sampleCount), "ReadSample");
        if (m_format.BitsPerSample == MixerFormat.BitsPerSample)
            SilenceNonFinite(std::span(reinterpret_cast<float*>(output), converted * m_format.Channels));
        return converted * m_format.GetBlockSize();
    }

    Decoder m_decoder;
    const PcmFormat m_format;
    const double m_duration;
    Pointer<AVFrame> m_frame = Own(av_frame_alloc());
    SampleLayout m_inputLayout{};
    Pointer<SwrContext> m_resampler;
    std::vector<uint8_t> m_converted;
    size_t m_deliveredBytes = 0;
};

}

std::shared_ptr<AudioFileReader> AudioFileReader::Create(const Zorlin::Path& file, const PcmFormat& format)
{
    return std::make_shared<AudioFileReaderFFmpegImpl>(file, format);
}

}
