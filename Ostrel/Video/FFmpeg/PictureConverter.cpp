/*
 * Allocates pictures and converts between them with a cached scaler. The caller sets the
 * destination's size, format and colour tags and gives it buffers before Convert, which only fills
 * in the pixels.
 */
#include "Ostrel/Video/FFmpeg/PictureConverter.h"

namespace Ostrel::FFmpeg {

namespace {

constexpr const char* Step = "ConvertPicture";

// Without the last two, flat colours come out several levels off and coloured text gets ragged edges.
constexpr int Quality = SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT;

// RGB bitmaps count as full range whatever their tag; YUV does only when tagged so, which makes an
// untagged picture limited range.
bool HasFullRange(const AVFrame& picture)
{
    return picture.format == BitmapPixelFormat || picture.color_range == AVCOL_RANGE_JPEG;
}

}

Pointer<AVFrame> CreatePicture(int width, int height, AVPixelFormat format)
{
    auto picture = Own(av_frame_alloc());
    picture->width = width;
    picture->height = height;
    picture->format = format;
    Check(av_frame_get_buffer(picture.get(), 0), "CreatePicture");
    return picture;
}

void PictureConverter::Convert(const AVFrame& source, AVFrame& destination)
{
    // The call reuses the old scaler if the settings match and frees it otherwise, so ownership is
    // released to it first.
    m_scaler.reset(sws_getCachedContext(m_scaler.release(), source.width, source.height,
        static_cast<AVPixelFormat>(source.format), destination.width, destination.height,
        static_cast<AVPixelFormat>(destination.format), Quality, nullptr, nullptr, nullptr));
    if (!m_scaler)
        ThrowError(AVERROR(EINVAL), Step);

    constexpr int Unchanged = 1 << 16;
    // The matrix comes from the YUV side. It is set on every call, since pictures of equal size
    // and format can differ in their tags.
    const int* matrix = sws_getCoefficients((source.format == BitmapPixelFormat ? destination : source).colorspace);
    sws_setColorspaceDetails(
        m_scaler.get(), matrix, HasFullRange(source), matrix, HasFullRange(destination), 0, Unchanged, Unchanged);
    Check(sws_scale(
              m_scaler.get(), source.data, source.linesize, 0, source.height, destination.data, destination.linesize),
        Step);
}

}
