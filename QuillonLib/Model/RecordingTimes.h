#pragma once

#include <algorithm>
#include <chrono>

namespace Quillon::RecordingTimes {

// What the recorder spends on its steps beyond their own time. The recorder waits these, and the estimate of a
// recording's length counts them, so that the two cannot drift apart.

/// Before each click, for the show to settle.
inline constexpr std::chrono::milliseconds ClickSettling{50};
/// Added to each wait, voice and timed sound.
inline constexpr std::chrono::milliseconds WaitMargin{10};
/// A wait sleeps no longer than this at a time, and so ends on average half of it after its time.
inline constexpr std::chrono::milliseconds LongestWaitSleep{10};
/// A wait of the script, such as [0.0秒], takes at least this long: 0.11 s in a video, with its margin and its late
/// end.
inline constexpr std::chrono::milliseconds ShortestWait{100};
/// After the last step the recording runs on this long, so that the last sound is heard whole.
inline constexpr std::chrono::milliseconds RunOut{500};

/// How far ahead of the output the recorder's mixer works: so far that a busy machine leaves no holes in the narration.
inline constexpr std::chrono::milliseconds MixerLead{350};
/// For a deck with sound or video shapes, whose sound stays where it is heard.
inline constexpr std::chrono::milliseconds MixerLeadWithMedia{200};

/// How long each click of a recording that mixes sound is held back, so that the narration before it is heard first.
/// The sound of a deck with media shapes, or with sounds of its own, is not moved back in the video, and its clicks
/// wait for the mixer's lead instead; that lead is set before the deck is open, from whether it has media shapes.
constexpr std::chrono::milliseconds GetClickHold(bool hasMediaShapes, bool playsSoundsOfItsOwn)
{
    if (hasMediaShapes)
        return MixerLeadWithMedia;
    return playsSoundsOfItsOwn ? MixerLead : std::chrono::milliseconds::zero();
}

/// The seconds that a click takes in a recording: the settling, the hold, and the show's answer (the preference
/// "EstimatedCaptureClickTime", which the user may tune to the machine).
constexpr double EstimateClickSeconds(double showAnswerSeconds, std::chrono::milliseconds hold)
{
    return showAnswerSeconds + std::chrono::duration<double>(ClickSettling + hold).count();
}

/// The seconds that a voice or timed sound of `seconds` takes in a recording: its margin, and the half of the longest
/// sleep by which its wait ends late on average.
constexpr double EstimatePlaySeconds(double seconds)
{
    return seconds + std::chrono::duration<double>(WaitMargin + LongestWaitSleep / 2).count();
}

/// The seconds that a wait of `seconds` takes in a recording: as a sound, but never less than ShortestWait.
constexpr double EstimateWaitSeconds(double seconds)
{
    const double waited = std::max(seconds + std::chrono::duration<double>(WaitMargin).count(),
        std::chrono::duration<double>(ShortestWait).count());
    return waited + std::chrono::duration<double>(LongestWaitSleep / 2).count();
}

}
