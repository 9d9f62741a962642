#pragma once

#include "Ostrel/Video/ScreenCapture.h"
#include "QuillonLib/Capture/VideoClock.h"
#include "ZorlinCore/Graphics/Bitmap32.h"

#include <deque>
#include <mutex>
#include <vector>

namespace Quillon {

/// The latest pictures of a window, each with the moment it was grabbed, so that the video shows each picture from
/// its grab and not from when it came. The capture's work on a picture delays its coming, more on a slow machine; its
/// grab is when the window looked like that. The capture's thread keeps the pictures and the encoder's takes them.
class GrabbedFrames {
public:
    /// The longest that a picture's coming is waited for.
    static constexpr Ostrel::MediaTime MaxAllowance = std::chrono::milliseconds(250);
    /// How many frames the encoder may be behind the longest wait before it skips them.
    static constexpr VideoFrames MaxLateness{2};
    /// Pictures kept at most, one for each frame, past that the earliest goes: enough for every frame from the one that
    /// the encoder writes, the longest wait and its lateness ago, to the one that the latest picture falls in.
    static constexpr size_t MaxKept = std::chrono::ceil<VideoFrames>(MaxAllowance).count() + MaxLateness.count() + 2;

    /// The pictures are placed on the clock.
    explicit GrabbedFrames(const VideoClock& clock);

    /// Copies the frame. It takes the place of the picture before it where the video would show that one in no frame.
    /// Any thread may call it.
    void Keep(const Ostrel::ScreenCapture::Frame& frame);

    /// How long after a moment the pictures grabbed before it have come, going by the latest ones: the longest that
    /// they took, with a margin, up to MaxAllowance.
    Ostrel::MediaTime GetAllowance() const;

    /// Gives `picture` the latest picture grabbed at or before `videoTime` on the clock, and drops the earlier ones.
    /// Without one, `orEarliest` takes the earliest picture there is, so that the video begins with the window's first
    /// picture however late it was grabbed. False when the picture stays as it was.
    bool Take(Ostrel::MediaTime videoTime, Zorlin::Bitmap32& picture, bool orEarliest);

private:
    struct Kept {
        Zorlin::Bitmap32 Picture;
        /// On the media clock.
        Ostrel::MediaTime Time;
    };

    Zorlin::Bitmap32 takeSpare();
    VideoFrames getFrame(const Kept& kept) const;
    void spare(Zorlin::Bitmap32&& picture);

    const VideoClock& m_clock;
    mutable std::mutex m_mutex;
    /// In the order of their grabs, each the last of those that the video would show first in its frame.
    std::deque<Kept> m_kept;
    /// From grab to coming, of the latest pictures.
    std::deque<Ostrel::MediaTime> m_delays;
    bool m_hasTaken = false;
    /// Bitmaps that were taken or dropped, for the next pictures, so that a picture costs no allocation.
    std::vector<Zorlin::Bitmap32> m_spares;
};

}
