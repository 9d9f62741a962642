#pragma once

#include <memory>

namespace Zorlin {
class Bitmap32;
class Path;
}

namespace Ostrel {

/// Reads the pictures of an MP4 file by their time. Any thread may call it; the reads take turns.
class VideoFileReader {
public:
    struct FrameInfo {
        /// The time of the frame that was read, in seconds.
        double Time = 0;
        bool IsEndOfStream = false;
    };

    /// Throws HrException.
    static std::shared_ptr<VideoFileReader> Create(const Zorlin::Path& file);

    virtual ~VideoFileReader() = default;

    /// The frame size in pixels.
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    /// The frame size, stretched in one direction when the pixels are not square.
    virtual int GetDisplayWidth() const = 0;
    virtual int GetDisplayHeight() const = 0;

    /// Resizes `bitmap` to the frame size and fills it, opaque and top-down, with the frame nearest to `seconds`.
    /// Times may come in any order; past the end it gives the last frame and sets the end flag.
    /// Throws HrException with the step "ReadSample".
    virtual void GetFrame(Zorlin::Bitmap32& bitmap, double seconds, FrameInfo& info) = 0;
};

}
