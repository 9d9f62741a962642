#pragma once

#include "Ostrel/Video/FFmpeg/PictureConverter.h"

namespace Zorlin {
class Bitmap32;
}

namespace Ostrel::FFmpeg {

/// Turns bitmaps into the frames that a video encoder takes.
class VideoTrack {
public:
    explicit VideoTrack(const AVCodecContext& encoder);

    /// Null when the frame nearest to the time has been made already.
    Pointer<AVFrame> MakeFrame(const Zorlin::Bitmap32& bitmap, MediaTime time);

private:
    bool copyChangedRows(const Zorlin::Bitmap32& bitmap);
    void convertPicture();

    const AVRational m_timeBase;
    const AVPixelFormat m_pixelFormat;
    const AVColorSpace m_colourSpace;
    const AVColorRange m_colourRange;
    PictureConverter m_converter;
    /// The last bitmap and its conversion. Slides mostly stand still, and comparing is far cheaper than converting.
    Pointer<AVFrame> m_picture;
    Pointer<AVFrame> m_converted;
    int64_t m_lastIndex = -1;
};

}
