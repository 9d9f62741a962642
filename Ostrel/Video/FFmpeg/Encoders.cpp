/*
 * Sets up and opens the H.264 and AAC encoders. CreateEncoder does what both need, and the callers
 * add their own settings before avcodec_open2, which is when the encoder reads them. For video,
 * the hardware encoder is tried first if the user chose it, and the software one takes over when
 * that fails.
 */
#include "Ostrel/Video/FFmpeg/Encoders.h"

#include "ZorlinCore/Diagnostics/Logger.h"

namespace Ostrel::FFmpeg {

namespace {

constexpr const char* VideoStep = "AddVideoStream";
constexpr const char* AudioStep = "InvalidExportAudioFormat";

// The editor seeks in the preview video all the time, and each seek decodes from the last key frame on.
constexpr int KeyFrameSeconds = 2;

Pointer<AVCodecContext> CreateEncoder(const char* name, int bitrate, const char* step)
{
    const AVCodec* codec = LIBAV(avcodec_find_encoder_by_name)(name);
    if (!codec)
        ThrowError(AVERROR_ENCODER_NOT_FOUND, step);
    auto encoder = Own(LIBAV(avcodec_alloc_context3)(codec));
    encoder->bit_rate = bitrate;
    // MP4 keeps the codec's parameters once in its header, not in the stream, so they must be
    // ready when the encoder has been opened.
    encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return encoder;
}

Pointer<AVCodecContext> CreateVideoEncoder(const char* name, const VideoFileWriter::VideoParams& params)
{
    // Both numbers are used as divisors below, one of them through the inverted time base.
    if (params.FrameRateNumerator <= 0 || params.FrameRateDenominator <= 0)
        ThrowError(AVERROR(EINVAL), VideoStep);
    auto encoder = CreateEncoder(name, params.Bitrate, VideoStep);
    encoder->width = params.Width;
    encoder->height = params.Height;
    encoder->sample_aspect_ratio = {1, 1};
    encoder->framerate = {params.FrameRateNumerator, params.FrameRateDenominator};
    encoder->time_base = av_inv_q(encoder->framerate);
    // Integer division rounds down: 25/1 gives a key frame at least every 50 frames, and
    // 30000/1001 every 59.
    encoder->gop_size = KeyFrameSeconds * params.FrameRateNumerator / params.FrameRateDenominator;
    // Reordered frames gain little on slides, and make the length of a file with skipped frames come out wrong.
    encoder->max_b_frames = 0;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    // These tags describe the pixels and do not convert them. The frames sent in must already be
    // BT.709 in limited range, or players show wrong colours.
    encoder->color_range = AVCOL_RANGE_MPEG;
    encoder->colorspace = AVCOL_SPC_BT709;
    encoder->color_primaries = AVCOL_PRI_BT709;
    encoder->color_trc = AVCOL_TRC_BT709;
    return encoder;
}

Pointer<AVCodecContext> OpenHardwareEncoder(const VideoFileWriter::VideoParams& params, bool lowLatency)
{
    auto encoder = CreateVideoEncoder("h264_nvenc", params);
    // The option belongs to this encoder alone, so it is set on the private data. The bool arrives
    // as 0 or 1.
    Check(av_opt_set_int(encoder->priv_data, "zerolatency", lowLatency, 0), VideoStep);
    Check(LIBAV(avcodec_open2)(encoder.get(), nullptr, nullptr), VideoStep);
    return encoder;
}

Pointer<AVCodecContext> OpenSoftwareEncoder(const VideoFileWriter::VideoParams& params, bool lowLatency)
{
    auto encoder = CreateVideoEncoder("libx264", params);
    // Zero lets the encoder pick the number of threads.
    encoder->thread_count = 0;
    Check(av_opt_set(encoder->priv_data, "preset", "veryfast", 0), VideoStep);
    if (lowLatency)
        Check(av_opt_set(encoder->priv_data, "tune", "zerolatency", 0), VideoStep);
    Check(LIBAV(avcodec_open2)(encoder.get(), nullptr, nullptr), VideoStep);
    return encoder;
}

}

Pointer<AVCodecContext> OpenH264Encoder(const VideoFileWriter::VideoParams& params, const EncoderSwitches& switches)
{
    if (switches.Hardware) {
        try {
            return OpenHardwareEncoder(params, switches.LowLatency);
        } catch (const std::exception& exception) {
            // Failure to open the hardware encoder is not final. Bad parameters still reach the
            // caller, because the software path checks them again.
            ZORLIN_LOG_EXCEPTION(exception);
        }
    }
    return OpenSoftwareEncoder(params, switches.LowLatency);
}

Pointer<AVCodecContext> OpenAacEncoder(const VideoFileWriter::AudioParams& params)
{
    const SampleLayout layout = SampleLayout::Of(params.Format);
    auto encoder = CreateEncoder("aac", params.Bitrate, AudioStep);
    // Planar float is the sample format that FFmpeg's own AAC encoder takes, so sound has to be
    // converted to it first.
    encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder->sample_rate = layout.Rate;
    encoder->ch_layout = layout.Channels;
    encoder->time_base = {1, layout.Rate};
    // At these bit rates it sounds as good as the default, in a fraction of the time.
    Check(av_opt_set(encoder->priv_data, "aac_coder", "fast", 0), AudioStep);
    Check(LIBAV(avcodec_open2)(encoder.get(), nullptr, nullptr), AudioStep);
    return encoder;
}

}
