/*
 * Decodes a video file and hands out the picture for an asked time as a bitmap. GetFrame moves the
 * decoder to that time, by reading on or by seeking, then converts the frame it has reached and
 * copies it into the caller's bitmap. The current frame is kept between calls, so times that rise
 * in small steps need no seek. The calls take turns through a mutex, because they share the
 * decoder and the frame buffers.
 */
#include "Ostrel/Sound/FFmpeg/Decoder.h"
#include "Ostrel/Video/FFmpeg/PictureConverter.h"
#include "Ostrel/Video/VideoFileReader.h"
#include "ZorlinCore/Graphics/Bitmap32.h"
#include "ZorlinCore/Graphics/BitmapLock.h"

#include <algorithm>
#include <mutex>

namespace Ostrel {

namespace {

using namespace FFmpeg;

// Further ahead than this, seeking is quicker than decoding all the way.
constexpr double MaxReadAheadSeconds = 5;
constexpr double FallbackFrameRate = 30;

double GetFrameDuration(const AVStream& stream)
{
    return 1 / (stream.r_frame_rate.num > 0 ? av_q2d(stream.r_frame_rate) : FallbackFrameRate);
}

// Only one side is ever stretched, so neither shrinks: 720x576 with a ratio of 16:15 becomes
// 768x576, and 720x480 with 8:9 becomes 720x540.
Zorlin::SizeI GetDisplaySize(const AVStream& stream)
{
    const AVCodecParameters& codec = *stream.codecpar;
    // The stream's own ratio goes first; a numerator of 0 means that it is unknown.
    const auto [across, down] = stream.sample_aspect_ratio.num ? stream.sample_aspect_ratio : codec.sample_aspect_ratio;
    Zorlin::SizeI size{codec.width, codec.height};
    if (across <= 0 || down <= 0)
        return size;
    if (across > down)
        size.width = static_cast<int>(int64_t{size.width} * across / down);
    else
        size.height = static_cast<int>(int64_t{size.height} * down / across);
    return size;
}

class VideoFileReaderFFmpegImpl final : public VideoFileReader {
public:
    explicit VideoFileReaderFFmpegImpl(const Zorlin::Path& file)
        : m_decoder(file, AVMEDIA_TYPE_VIDEO)
        , m_size{m_decoder.GetCodec().width, m_decoder.GetCodec().height}
        , m_displaySize(GetDisplaySize(m_decoder.GetStream()))
        , m_frameDuration(GetFrameDuration(m_decoder.GetStream()))
        , m_duration(m_decoder.MeasureDuration())
        , m_converted(CreatePicture(m_size.width, m_size.height, BitmapPixelFormat))
    {
    }

    int GetWidth() const override { return m_size.width; }
    int GetHeight() const override { return m_size.height; }
    int GetDisplayWidth() const override { return m_displaySize.width; }
    int GetDisplayHeight() const override { return m_displaySize.height; }

    void GetFrame(Zorlin::Bitmap32& bitmap, double seconds, FrameInfo& info) override
    {
        const std::scoped_lock lock(m_mutex);
        bitmap.Resize(m_size);
        info.IsEndOfStream = !advanceTo(seconds);
        info.Time = m_decoder.GetTime(*m_frame);
        m_converter.Convert(*m_frame, *m_converted);
        copyConvertedTo(bitmap);
    }

private:
    // Makes the frame for the time the current one. False when the stream ends before, leaving its last frame.
    bool advanceTo(double seconds)
    {
        // Half a frame of tolerance picks the nearest frame: at 25 frames a second, asking for
        // 1.00 gives 0.98, so the frame at 0.96 is passed over and the one at 1.00 is taken.
        const double earliest = seconds - m_frameDuration / 2;
        // Seeking aims at the start of a frame: the stream has no key frame at its very end.
        const double target = std::clamp(seconds, 0.0, std::max(0.0, m_duration - m_frameDuration));
        // Reading only goes forward, so an earlier time needs a seek: with the frame at 1.00
        // current, asking for 0.90 gives 0.88 <= 0.96.
        if (!m_hasFrame || earliest <= getFrameTime() - m_frameDuration
            || target > getFrameTime() + MaxReadAheadSeconds)
            seek(target);
        while (getFrameTime() < earliest) {
            if (!readNextFrame())
                return false;
        }
        return true;
    }

    void seek(double seconds)
    {
        // Cleared first, so that when the seek or the read throws, the next call seeks again
        // instead of going on from a stale frame.
        m_hasFrame = false;
        m_decoder.Seek(seconds);
        if (!readNextFrame())
            ThrowError(AVERROR_EOF, "ReadSample");
        m_hasFrame = true;
    }

    bool readNextFrame()
    {
        // Reads into the spare frame, so the current one stays whole when the stream has ended.
        if (!m_decoder.Read(*m_nextFrame))
            return false;
        std::swap(m_frame, m_nextFrame);
        return true;
    }

    double getFrameTime() const { return m_decoder.GetTime(*m_frame); }

    void copyConvertedTo(Zorlin::Bitmap32& bitmap) const
    {
        const int stride = m_size.width * static_cast<int>(sizeof(Zorlin::Pixel));
        const Zorlin::BitmapWriteLock target(bitmap);
        // The rows of the converted frame may be padded to its line size, while those of the
        // bitmap are packed. The bitmap must already have m_size.
        av_image_copy_plane(reinterpret_cast<uint8_t*>(target.Pixels().data()), stride, m_converted->data[0],
            m_converted->linesize[0], stride, m_size.height);
    }

    std::mutex m_mutex;
    // Stays ahead of the sizes and times below, which are initialised from it in the order of
    // declaration.
    Decoder m_decoder;
    const Zorlin::SizeI m_size;
    const Zorlin::SizeI m_displaySize;
    const double m_frameDuration;
    const double m_duration;
    bool m_hasFrame = false;
    Pointer<AVFrame> m_frame = Own(av_frame_alloc());
    Pointer<AVFrame> m_nextFrame = Own(av_frame_alloc());
    PictureConverter m_converter;
    Pointer<AVFrame> m_converted;
};

}

std::shared_ptr<VideoFileReader> VideoFileReader::Create(const Zorlin::Path& file)
{
    return std::make_shared<VideoFileReaderFFmpegImpl>(file);
}

}
