#pragma once

#include "Ostrel/Sound/FFmpeg/FFmpeg.h"

namespace Ostrel::FFmpeg {

/// The pixel format of a Zorlin::Bitmap32.
inline constexpr AVPixelFormat BitmapPixelFormat = AV_PIX_FMT_BGRA;

/// A picture with the alignment and padding that the converters need, which a bitmap's own memory lacks.
Pointer<AVFrame> CreatePicture(int width, int height, AVPixelFormat format);

/// Converts pictures of one size between RGB and YUV, by the colour space and range that the YUV side is tagged with.
class PictureConverter {
public:
    void Convert(const AVFrame& source, AVFrame& destination);

private:
    Pointer<SwsContext> m_scaler;
};

}
