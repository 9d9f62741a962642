/*
 * Connects the program's sound formats and exceptions to FFmpeg. The SampleLayout::Of functions
 * bring a PcmFormat, a frame or a codec to one comparable form, from which CreateResampler builds
 * a converter. Error codes leave as HrException by way of ThrowError.
 */
#include "Ostrel/Sound/FFmpeg/FFmpeg.h"

#include "Ostrel/Utility/HrException.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/Path.h"

#include <array>
#include <mutex>

namespace Ostrel::FFmpeg {

namespace {

AVSampleFormat GetSampleFormat(uint32_t bitsPerSample)
{
    switch (bitsPerSample) {
    case 8:
        return AV_SAMPLE_FMT_U8;
    case 16:
        return AV_SAMPLE_FMT_S16;
    case 32:
        return AV_SAMPLE_FMT_FLT;
    default:
        return AV_SAMPLE_FMT_NONE;
    }
}

AVChannelLayout GetUsualLayout(int channelCount)
{
    AVChannelLayout layout{};
    av_channel_layout_default(&layout, channelCount);
    return layout;
}

// Only a native layout is a plain value that can be copied.
AVChannelLayout ToNativeLayout(const AVChannelLayout& layout)
{
    // Of any other order only the channel count survives: six channels become the default 5.1
    // layout.
    return layout.order == AV_CHANNEL_ORDER_NATIVE ? layout : GetUsualLayout(layout.nb_channels);
}

}

void ThrowError(int code, const char* step)
{
    std::array<char, AV_ERROR_MAX_STRING_SIZE> reason{};
    // For a code it does not know, av_strerror still writes a generic text.
    av_strerror(code, reason.data(), reason.size());
    ZORLIN_THROW(HrException(code, step, reason.data()));
}

void SilenceLog()
{
    // The log level holds for the whole process, so setting it once is enough, however many
    // decoders are opened.
    static std::once_flag once;
    std::call_once(once, av_log_set_level, AV_LOG_QUIET);
}

std::string ToFileUrl(const Zorlin::Path& file)
{
    return "file:" + file.ToString().std_str();
}

SampleLayout SampleLayout::Of(const PcmFormat& format)
{
    return {GetSampleFormat(format.BitsPerSample), static_cast<int>(format.SampleRate),
        GetUsualLayout(static_cast<int>(format.Channels))};
}

SampleLayout SampleLayout::Of(const AVFrame& frame)
{
    return {static_cast<AVSampleFormat>(frame.format), frame.sample_rate, ToNativeLayout(frame.ch_layout)};
}

SampleLayout SampleLayout::Of(const AVCodecContext& codec)
{
    return {codec.sample_fmt, codec.sample_rate, ToNativeLayout(codec.ch_layout)};
}

bool SampleLayout::operator==(const SampleLayout& other) const
{
    // The comparison gives 0 for equal, 1 for different and a negative error code, so a failed
    // comparison counts as different.
    return Format == other.Format && Rate == other.Rate && av_channel_layout_compare(&Channels, &other.Channels) == 0;
}

Pointer<SwrContext> CreateResampler(SampleLayout input, SampleLayout output, const char* step)
{
    SwrContext* created = nullptr;
    Check(swr_alloc_set_opts2(&created, &output.Channels, output.Format, output.Rate, &input.Channels, input.Format,
              input.Rate, 0, nullptr),
        step);
    // Owned only after the check, since a failed call frees the context itself and leaves the
    // pointer null.
    auto resampler = Own(created);

    // By default, float channels are summed to more than full scale, and one channel is spread over two at -3 dB.
    Check(av_opt_set_double(created, "rematrix_maxval", 1, 0), step);
    if (input.Channels.nb_channels == 1 && output.Channels.nb_channels == 2) {
        constexpr std::array<double, 2> SameOnBothSides{1, 1};
        // One row per output channel with one input each, hence a stride of 1: a sample of 0.5
        // becomes 0.5 on both sides. The matrix is refused once swr_init has run.
        Check(swr_set_matrix(created, SameOnBothSides.data(), 1), step);
    }
    return resampler;
}

}
