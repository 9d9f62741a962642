#include "Ostrel/Sound/FFmpeg/Decoder.h"

#include "Ostrel/Utility/HrException.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <cmath>
#include <span>

namespace Ostrel::FFmpeg {

namespace {

constexpr const char* OpenStep = "MFCreateSourceReaderFromURL";
constexpr const char* ReadStep = "ReadSample";

// The content decides how a file is read. Playlists, which would lead to other files or hosts, are not among these.
constexpr const char* AllowedContainers = "wav,mp3,aac,mov";

}

Decoder::Decoder(const Zorlin::Path& file, AVMediaType type)
{
    SilenceLog();
    openInput(file);
    selectStream(type);
    openCodec(type);
}

void Decoder::openInput(const Zorlin::Path& file)
{
    // A device would be read without end, and a pipe waited on for ever, before the libraries could refuse either.
    if (Zorlin::FileSystem::Exists(file) && !Zorlin::FileSystem::IsRegularFile(file))
        ZORLIN_THROW(HrException(AVERROR_INVALIDDATA, OpenStep, file.ToString() + " is not a regular file"));
    const std::string url = ToFileUrl(file);
    AVDictionary* options = nullptr;
    Check(av_dict_set(&options, "format_whitelist", AllowedContainers, 0), "MFCreateAttributes");
    AVFormatContext* input = nullptr;
    const int result = LIBAV(avformat_open_input)(&input, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    m_input.reset(input);
    // The libraries call content that they do not recognise an invalid argument, which would puzzle the user.
    Check(result == AVERROR(EINVAL) ? AVERROR_INVALIDDATA : result, OpenStep);
    Check(LIBAV(avformat_find_stream_info)(input, nullptr), OpenStep);
}

void Decoder::selectStream(AVMediaType type)
{
    for (AVStream* stream : std::span(m_input->streams, m_input->nb_streams)) {
        const bool isCoverPicture = stream->disposition & AV_DISPOSITION_ATTACHED_PIC;
        if (!m_stream && stream->codecpar->codec_type == type && !isCoverPicture)
            m_stream = stream;
        else
            stream->discard = AVDISCARD_ALL;
    }
    if (!m_stream)
        ThrowError(AVERROR_STREAM_NOT_FOUND, type == AVMEDIA_TYPE_AUDIO ? "no audio stream" : "no video stream");
}

void Decoder::openCodec(AVMediaType type)
{
    const char* step = type == AVMEDIA_TYPE_AUDIO ? "unsupported audio format" : "unsupported video format";
    const AVCodecParameters& parameters = *m_stream->codecpar;
    const AVCodec* codec = LIBAV(avcodec_find_decoder)(parameters.codec_id);
    if (!codec)
        ThrowError(AVERROR_DECODER_NOT_FOUND, step);
    if ((type == AVMEDIA_TYPE_AUDIO ? parameters.sample_rate : parameters.width) <= 0)
        ThrowError(AVERROR_INVALIDDATA, step);
    m_codec = Own(LIBAV(avcodec_alloc_context3)(codec));
    Check(LIBAV(avcodec_parameters_to_context)(m_codec.get(), &parameters), step);
    m_codec->pkt_timebase = m_stream->time_base;
    Check(LIBAV(avcodec_open2)(m_codec.get(), codec, nullptr), step);
}

double Decoder::MeasureDuration()
{
    int64_t duration = m_stream->duration;
    // A guess from the bit rate can be far off, for an MP3 of varying rate without a header.
    if (duration == AV_NOPTS_VALUE || m_input->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE) {
        duration = 0;
        while (readPacket())
            duration += m_packet->duration;
        Seek(0);
    }
    return static_cast<double>(duration) * av_q2d(m_stream->time_base);
}

double Decoder::GetTime(const AVFrame& frame) const
{
    if (frame.best_effort_timestamp == AV_NOPTS_VALUE)
        return 0;
    return static_cast<double>(frame.best_effort_timestamp - getStartTimestamp()) * av_q2d(m_stream->time_base);
}

int64_t Decoder::getStartTimestamp() const
{
    return m_stream->start_time == AV_NOPTS_VALUE ? 0 : m_stream->start_time;
}

bool Decoder::Read(AVFrame& frame)
{
    int result = 0;
    while ((result = LIBAV(avcodec_receive_frame)(m_codec.get(), &frame)) == AVERROR(EAGAIN))
        feedCodec();
    if (result == AVERROR_EOF)
        return false;
    Check(result, ReadStep);
    m_hasDecodedFrame = true;
    return true;
}

void Decoder::feedCodec()
{
    const int result = LIBAV(avcodec_send_packet)(m_codec.get(), readPacket() ? m_packet.get() : nullptr);
    // Intact MP3 files often have tags or padding between their frames, which every player skips.
    if (result == AVERROR_INVALIDDATA && m_codec->codec_id == AV_CODEC_ID_MP3 && m_hasDecodedFrame)
        return;
    Check(result, ReadStep);
}

bool Decoder::readPacket()
{
    do {
        LIBAV(av_packet_unref)(m_packet.get());
        const int result = LIBAV(av_read_frame)(m_input.get(), m_packet.get());
        if (result == AVERROR_EOF)
            return false;
        Check(result, ReadStep);
    } while (m_packet->stream_index != m_stream->index);
    return true;
}

void Decoder::Seek(double seconds)
{
    const int64_t timestamp = getStartTimestamp() + std::llround(seconds / av_q2d(m_stream->time_base));
    Check(LIBAV(av_seek_frame)(m_input.get(), m_stream->index, timestamp, AVSEEK_FLAG_BACKWARD), ReadStep);
    LIBAV(avcodec_flush_buffers)(m_codec.get());
}

}
