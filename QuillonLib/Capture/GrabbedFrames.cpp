#include "QuillonLib/Capture/GrabbedFrames.h"

#include <algorithm>

namespace Quillon {

using namespace std::chrono_literals;
using Ostrel::MediaTime;
using Zorlin::Bitmap32;

namespace {

// The allowance goes by this many of the latest pictures, about half a second of a clip's.
constexpr size_t MeasuredDelays = 16;
// Added to the longest delay measured, for a picture that takes a little longer than those before it.
constexpr MediaTime AllowanceMargin = 10ms;
// As many as may be kept, so that a picture costs no new bitmap once the pictures of the longest wait have been kept:
// a new one is filled before the copy, which in the thread sanitizer's build costs more than the copy.
constexpr size_t MaxSpares = GrabbedFrames::MaxKept;

}

GrabbedFrames::GrabbedFrames(const VideoClock& clock)
    : m_clock(clock)
{
}

void GrabbedFrames::Keep(const Ostrel::ScreenCapture::Frame& frame)
{
    Kept kept{takeSpare(), frame.Time};
    frame.CopyTo(kept.Picture);
    const MediaTime delay = Ostrel::MediaNow() - frame.Time;
    const std::scoped_lock lock(m_mutex);
    // A frame shows the last picture before it, so of those that fall in one frame only the last is ever shown,
    // but for the window's first picture, which the video begins with. A hold moves pictures only together, so that
    // those that fall in one frame stay in one.
    const bool isFirst = !m_hasTaken && m_kept.size() == 1;
    if (!m_kept.empty() && !isFirst && getFrame(m_kept.back()) == getFrame(kept)) {
        spare(std::move(m_kept.back().Picture));
        m_kept.pop_back();
    } else if (m_kept.size() == MaxKept) {
        spare(std::move(m_kept.front().Picture));
        m_kept.pop_front();
    }
    m_kept.push_back(std::move(kept));
    m_delays.push_back(delay);
    if (m_delays.size() > MeasuredDelays)
        m_delays.pop_front();
}

MediaTime GrabbedFrames::GetAllowance() const
{
    const std::scoped_lock lock(m_mutex);
    const MediaTime longest = m_delays.empty() ? MediaTime::zero() : std::ranges::max(m_delays);
    return std::clamp(longest + AllowanceMargin, AllowanceMargin, MaxAllowance);
}

bool GrabbedFrames::Take(MediaTime videoTime, Bitmap32& picture, bool orEarliest)
{
    const std::scoped_lock lock(m_mutex);
    // Within a hold a picture lies where the hold begins, so the last one of the hold is shown after it.
    const auto isDue = [&](const Kept& kept) { return m_clock.ToNearestVideoTime(kept.Time) <= videoTime; };
    const auto due = std::ranges::find_if_not(m_kept, isDue);
    if (due == m_kept.begin() && !(orEarliest && !m_kept.empty()))
        return false;
    const auto taken = due == m_kept.begin() ? due : std::prev(due);
    std::swap(picture, taken->Picture);
    m_hasTaken = true;
    for (auto kept = m_kept.begin(); kept != std::next(taken); ++kept)
        spare(std::move(kept->Picture));
    m_kept.erase(m_kept.begin(), std::next(taken));
    return true;
}

VideoFrames GrabbedFrames::getFrame(const Kept& kept) const
{
    return GetFrameShowing(m_clock.ToNearestVideoTime(kept.Time));
}

void GrabbedFrames::spare(Bitmap32&& picture)
{
    if (m_spares.size() < MaxSpares)
        m_spares.push_back(std::move(picture));
}

Bitmap32 GrabbedFrames::takeSpare()
{
    const std::scoped_lock lock(m_mutex);
    if (m_spares.empty())
        return Bitmap32();
    Bitmap32 spare = std::move(m_spares.back());
    m_spares.pop_back();
    return spare;
}

}
