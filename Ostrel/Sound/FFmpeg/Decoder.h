#pragma once

#include "Ostrel/Sound/FFmpeg/FFmpeg.h"

namespace Ostrel::FFmpeg {

/// Turns the first audio or the first video stream of a file into frames. Failures throw HrException.
class Decoder {
public:
    /// `type` is AVMEDIA_TYPE_AUDIO or AVMEDIA_TYPE_VIDEO.
    Decoder(const Zorlin::Path& file, AVMediaType type);

    const AVStream& GetStream() const { return *m_stream; }
    const AVCodecContext& GetCodec() const { return *m_codec; }

    /// The stream's length in seconds. To be asked before the first read, since it may have to go through the file.
    double MeasureDuration();
    /// The time of a frame of this stream in seconds.
    double GetTime(const AVFrame& frame) const;

    /// Decodes the next frame; false at the end of the stream.
    bool Read(AVFrame& frame);
    /// Goes to the last key frame that is not after the time.
    void Seek(double seconds);

private:
    struct InputCloser {
        void operator()(AVFormatContext* input) const { LIBAV(avformat_close_input)(&input); }
    };

    void openInput(const Zorlin::Path& file);
    void selectStream(AVMediaType type);
    void openCodec(AVMediaType type);
    bool readPacket();
    void feedCodec();
    int64_t getStartTimestamp() const;

    std::unique_ptr<AVFormatContext, InputCloser> m_input;
    AVStream* m_stream = nullptr;
    Pointer<AVCodecContext> m_codec;
    Pointer<AVPacket> m_packet = Own(LIBAV(av_packet_alloc)());
    bool m_hasDecodedFrame = false;
};

}
