#pragma once

#include "Ostrel/Sound/PcmFormat.h"
#include "Ostrel/Utility/LateLoading.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <new>
#include <string>

/// Stands for a function of libavformat or libavcodec, which are loaded with the first media file.
#define LIBAV(function) OSTREL_LATE_FUNCTION("libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR), function)

namespace Zorlin {
class Path;
}

/// Ownership and error handling for FFmpeg's libraries, shared by the sound and the video code.
namespace Ostrel::FFmpeg {

struct Deleter {
    void operator()(AVCodecContext* codec) const { LIBAV(avcodec_free_context)(&codec); }
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
    void operator()(AVPacket* packet) const { LIBAV(av_packet_free)(&packet); }
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};

template <typename Object>
using Pointer = std::unique_ptr<Object, Deleter>;

/// Takes over the result of an allocating call, which is null when memory ran out.
template <typename Object>
Pointer<Object> Own(Object* object)
{
    if (!object)
        throw std::bad_alloc();
    return Pointer<Object>(object);
}

/// Throws HrException for the step, with the library's text for the error code.
[[noreturn]] void ThrowError(int code, const char* step);

/// Passes a call's result on, unless it is an error code.
inline int Check(int result, const char* step)
{
    if (result < 0)
        ThrowError(result, step);
    return result;
}

/// Stops the libraries from writing to the console; failures reach the caller as exceptions.
void SilenceLog();

/// The name under which the libraries take a path for a file, even when it looks like the address of something else.
std::string ToFileUrl(const Zorlin::Path& file);

struct SampleLayout {
    AVSampleFormat Format;
    int Rate;
    AVChannelLayout Channels;

    /// The format is AV_SAMPLE_FMT_NONE for a number of bits that is not supported.
    static SampleLayout Of(const PcmFormat& format);
    static SampleLayout Of(const AVFrame& frame);
    static SampleLayout Of(const AVCodecContext& codec);

    bool operator==(const SampleLayout& other) const;
};

/// A converter that keeps the loudness when it changes the number of channels. The caller calls swr_init.
Pointer<SwrContext> CreateResampler(SampleLayout input, SampleLayout output, const char* step);

}
