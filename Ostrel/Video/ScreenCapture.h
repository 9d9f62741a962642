#pragma once

#include "Ostrel/Sound/MediaTime.h"
#include "Ostrel/Video/ScreenCaptureTarget.h"
#include "ZorlinCore/Graphics/Pixel.h"

#include <functional>
#include <span>

namespace Zorlin {
class Bitmap32;
}

namespace Ostrel {

/// Delivers the pictures of a window on a thread of its own: one at the start, then one as soon as the window has
/// changed, up to 60 a second. When the window goes, the pictures end and the target becomes invalid.
class ScreenCapture {
public:
    /// Valid during the callback only.
    struct Frame {
        /// Top-down and without padding; their alpha means nothing.
        std::span<const Zorlin::Pixel> Pixels;
        Zorlin::SizeI Size;
        /// On the media clock (MediaNow).
        MediaTime Time;

        /// Gives the bitmap the frame's size and pixels, opaque.
        void CopyTo(Zorlin::Bitmap32& bitmap) const;
    };
    using FrameCallback = std::function<void(const Frame&)>;

    /// The pictures follow one another no sooner than `shortestInterval`.
    static std::shared_ptr<ScreenCapture> Create(
        MediaTime shortestInterval = std::chrono::microseconds(1'000'000 / 60));

    virtual ~ScreenCapture() = default;

    /// A target serves one capture at a time.
    virtual void Start(std::shared_ptr<ScreenCaptureTarget> target, FrameCallback callback) = 0;
    /// Returns when the last callback has. Harmless when nothing is being captured.
    virtual void Stop() = 0;
};

}
