/*
 * Runs frames through the encoders and interleaves their packets into an MP4 file, whose bytes go
 * out through m_disk. Streams are added first, then come WriteHeader, the calls to Encode and one
 * Finalize. Encode and Finalize share send, which moves every packet that is ready from encoder to
 * file.
 */
#include "Ostrel/Video/FFmpeg/Mp4File.h"

namespace Ostrel::FFmpeg {

void Mp4File::OutputCloser::operator()(AVFormatContext* output) const
{
    LIBAV(avformat_free_context)(output);
}

Mp4File::Mp4File(const Zorlin::Path& file)
    : m_disk(file)
{
    constexpr const char* Step = "CreateVideoFile";
    SilenceLog();
    // Moving the index to the front reads the file again through its name.
    const std::string url = ToFileUrl(file);
    AVFormatContext* output = nullptr;
    Check(LIBAV(avformat_alloc_output_context2)(&output, nullptr, "mp4", url.c_str()), Step);
    m_output.reset(output);
    Check(av_opt_set(output->priv_data, "movflags", "+faststart", 0), Step);
    output->pb = m_disk.GetContext();
    // Tells the muxer that the I/O context is not its own; m_disk frees it, and outlives m_output
    // because it is declared earlier.
    output->flags |= AVFMT_FLAG_CUSTOM_IO;
}

int Mp4File::AddStream(Pointer<AVCodecContext> encoder)
{
    AVStream* stream = LIBAV(avformat_new_stream)(m_output.get(), nullptr);
    if (!stream)
        throw std::bad_alloc();
    Check(LIBAV(avcodec_parameters_from_context)(stream->codecpar, encoder.get()), "AddStream");
    stream->time_base = encoder->time_base;
    // Encoders and streams are added in step, so a stream's index also finds its encoder.
    m_encoders.push_back(std::move(encoder));
    return stream->index;
}

void Mp4File::WriteHeader()
{
    Check(LIBAV(avformat_write_header)(m_output.get(), nullptr), "BeginWriting");
}

void Mp4File::Encode(int stream, const AVFrame& frame)
{
    send(stream, &frame, "WriteSample");
}

void Mp4File::Finalize()
{
    constexpr const char* Step = "Finalize";
    // A null frame makes an encoder give out what it holds back. This has to come before the
    // trailer, which writes the index of all packets.
    for (int stream = 0; stream < std::ssize(m_encoders); ++stream)
        send(stream, nullptr, Step);
    Check(LIBAV(av_write_trailer)(m_output.get()), Step);
    m_disk.Close();
}

void Mp4File::send(int stream, const AVFrame* frame, const char* step)
{
    AVCodecContext& encoder = *m_encoders[stream];
    Check(LIBAV(avcodec_send_frame)(&encoder, frame), step);
    while (true) {
        const int result = LIBAV(avcodec_receive_packet)(&encoder, m_packet.get());
        // EAGAIN means that the encoder wants another frame, and EOF that it is drained; neither
        // is an error.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        Check(result, step);
        // The video encoders leave this open, and a last frame without a length would be cut off.
        if (encoder.codec_type == AVMEDIA_TYPE_VIDEO)
            m_packet->duration = 1;
        m_packet->stream_index = stream;
        // Writing the header may change a stream's time base. If it became 1/12800, frame 3 at 25
        // frames per second would move from 3 to 1536.
        LIBAV(av_packet_rescale_ts)(m_packet.get(), encoder.time_base, m_output->streams[stream]->time_base);
        // This takes over the packet's data and leaves m_packet blank for the next round.
        Check(LIBAV(av_interleaved_write_frame)(m_output.get(), m_packet.get()), step);
    }
}

}
