#pragma once

#include "Ostrel/Sound/MediaTime.h"

#include <mutex>
#include <optional>
#include <vector>

namespace Quillon {

/// Frames of the video, counted from its start.
using VideoFrames = std::chrono::duration<int64_t, std::ratio<1, 30>>;

/// Where the frame lies in the video, on the media clock's grid.
constexpr Ostrel::MediaTime ToMediaTime(VideoFrames frames)
{
    return std::chrono::ceil<Ostrel::MediaTime>(frames);
}

/// The first frame at or after the moment of the video: the one that shows first what the window looked like then.
constexpr VideoFrames GetFrameShowing(Ostrel::MediaTime videoTime)
{
    return std::chrono::floor<VideoFrames>(videoTime - Ostrel::MediaTime(1)) + VideoFrames(1);
}

/// The time of a video that is being recorded: the media clock from the video's start, less the stretches for which
/// the recording was held. Any thread may use it.
///
/// A recording is held while it waits for the presentation program longer than the step itself takes, so that the
/// wait leaves neither a still picture nor silence in the video.
class VideoClock {
public:
    /// A stretch of the media clock that is kept, and where in the video it begins.
    struct Piece {
        Ostrel::MediaTime Begin;
        Ostrel::MediaTime End;
        Ostrel::MediaTime VideoTime;
        /// Where the last hold before it ended, and where the next one after it begins, as far as they are known.
        std::optional<Ostrel::MediaTime> HeldUntil;
        std::optional<Ostrel::MediaTime> HeldFrom;
    };

    /// `start` on the media clock is the video's time 0.
    explicit VideoClock(Ostrel::MediaTime start = Ostrel::MediaNow());

    Ostrel::MediaTime GetStart() const { return m_start; }

    /// Holds the video from `at`, a moment on the media clock no earlier than the last resumption. Does nothing while
    /// the video is held.
    void Hold(Ostrel::MediaTime at);
    /// Ends the hold at `at`, and returns how long it lasted; zero when the video was not held.
    Ostrel::MediaTime Resume(Ostrel::MediaTime at);

    /// Where the moment lies in the video; nothing when the video was held at that moment, or is held now.
    std::optional<Ostrel::MediaTime> ToVideoTime(Ostrel::MediaTime at) const;
    /// The same, but a moment within a hold lies where the hold begins.
    Ostrel::MediaTime ToNearestVideoTime(Ostrel::MediaTime at) const;
    /// The parts of the stretch from `begin` to `end` that are not held, in order.
    std::vector<Piece> Keep(Ostrel::MediaTime begin, Ostrel::MediaTime end) const;
    /// The parts of the stretch that lie in the last `length` of a hold that has ended, in order. Each is placed that
    /// far before where the hold lies in the video as it ends before the hold's end, and its HeldUntil is where the
    /// last `length` of the hold begins. Sound that reaches the recording `length` sooner than what the clock's times
    /// stamp belongs there.
    std::vector<Piece> KeepEndsOfHolds(Ostrel::MediaTime begin, Ostrel::MediaTime end, Ostrel::MediaTime length) const;

    /// How long the video has been held in all, and how often.
    Ostrel::MediaTime GetHeldTime() const;
    int GetHoldCount() const;

private:
    struct Stretch {
        Ostrel::MediaTime Begin;
        /// Open while the video is held.
        Ostrel::MediaTime End = Ostrel::MediaTime::max();
    };

    /// The time held before `at`, and the hold that `at` lies in, if any.
    std::pair<Ostrel::MediaTime, const Stretch*> findHeldBefore(Ostrel::MediaTime at) const;

    const Ostrel::MediaTime m_start;
    mutable std::mutex m_mutex;
    /// In order, none overlapping; only the last may be open.
    std::vector<Stretch> m_holds;
};

}
