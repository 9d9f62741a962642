/*
 * Gives each bitmap its place in the encoder's time base and converts it to the encoder's pixel
 * format. MakeFrame compares the bitmap with the last one it kept and converts only when a row
 * differs; otherwise the new frame refers to the previous conversion.
 */
#include "Ostrel/Video/FFmpeg/VideoTrack.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Graphics/Bitmap32.h"
#include "ZorlinCore/Graphics/BitmapLock.h"

#include <cstring>

namespace Ostrel::FFmpeg {

VideoTrack::VideoTrack(const AVCodecContext& encoder)
    : m_timeBase(encoder.time_base)
    , m_pixelFormat(encoder.pix_fmt)
    , m_colourSpace(encoder.colorspace)
    , m_colourRange(encoder.color_range)
    , m_picture(CreatePicture(encoder.width, encoder.height, BitmapPixelFormat))
{
}

Pointer<AVFrame> VideoTrack::MakeFrame(const Zorlin::Bitmap32& bitmap, MediaTime time)
{
    if (bitmap.GetSize() != Zorlin::SizeI{m_picture->width, m_picture->height})
        ZORLIN_THROW(Zorlin::InvalidArgumentException("bitmap does not have the size of the video"));
    const bool isFirst = !m_converted;
    // Rounds to the nearest index: at a time base of 1/30, 100 ms gives 3, and 110 ms gives 3.3
    // and so 3 again, which is dropped. The first frame gets 0 whatever its time.
    const int64_t index = isFirst ? 0 : av_rescale_q(time.count(), {1, MediaTime::period::den}, m_timeBase);
    if (index <= m_lastIndex)
        return nullptr;
    if (copyChangedRows(bitmap))
        convertPicture();
    // The clone shares the pixels but has a time of its own.
    auto frame = Own(av_frame_clone(m_converted.get()));
    frame->pts = m_lastIndex = index;
    return frame;
}

bool VideoTrack::copyChangedRows(const Zorlin::Bitmap32& bitmap)
{
    const Zorlin::BitmapReadLock source(bitmap);
    bool hasChanged = !m_converted;
    for (int y = 0; y < m_picture->height; ++y) {
        const auto row = std::as_bytes(source.Row(y));
        uint8_t* keptRow = m_picture->data[0] + y * m_picture->linesize[0];
        // Once a row differs, the rest are copied without comparing: if row 700 of 1080 is the
        // first, rows 700 to 1079 are copied.
        hasChanged = hasChanged || std::memcmp(keptRow, row.data(), row.size()) != 0;
        if (hasChanged)
            std::memcpy(keptRow, row.data(), row.size());
    }
    return hasChanged;
}

void VideoTrack::convertPicture()
{
    // Frames that wait for the encoder share the previous conversion, so it must not be overwritten.
    auto converted = CreatePicture(m_picture->width, m_picture->height, m_pixelFormat);
    converted->colorspace = m_colourSpace;
    converted->color_range = m_colourRange;
    m_converter.Convert(*m_picture, *converted);
    m_converted = std::move(converted);
}

}
