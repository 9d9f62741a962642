#pragma once

#include "Ostrel/Sound/FFmpeg/FFmpeg.h"
#include "Ostrel/Video/FFmpeg/ReservingOutput.h"

#include <vector>

namespace Ostrel::FFmpeg {

/// An MP4 file being written, with the encoders of its streams. Failures throw HrException.
class Mp4File {
public:
    /// Creates or empties the file.
    explicit Mp4File(const Zorlin::Path& file);

    /// Takes an opened encoder and returns the index of its stream.
    int AddStream(Pointer<AVCodecContext> encoder);
    void WriteHeader();
    /// The frame's time counts in the encoder's time base.
    void Encode(int stream, const AVFrame& frame);
    /// Drains the encoders, moves the index to the front and closes the file.
    void Finalize();
    /// The disk has filled up, and the file must be finalized now, while the room for its end is left.
    bool IsDiskFull() const { return m_disk.IsDiskFull(); }

private:
    struct OutputCloser {
        void operator()(AVFormatContext* output) const;
    };

    void send(int stream, const AVFrame* frame, const char* step);

    ReservingOutput m_disk;
    std::unique_ptr<AVFormatContext, OutputCloser> m_output;
    std::vector<Pointer<AVCodecContext>> m_encoders;
    Pointer<AVPacket> m_packet = Own(LIBAV(av_packet_alloc)());
};

}
