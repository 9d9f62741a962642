/*
 * Turns moments of the media clock into times of the video by keeping a list of held stretches and
 * subtracting their lengths. Hold appends an open stretch and Resume closes it; the queries walk
 * the list from the front and add up what was held before the moment asked for. The list is read
 * and changed under the mutex, which findHeldBefore leaves to its callers, because it returns a
 * pointer into the list.
 */
#include "QuillonLib/Capture/VideoClock.h"

#include <algorithm>

namespace Quillon {

using Ostrel::MediaTime;

VideoClock::VideoClock(MediaTime start)
    : m_start(start)
{
}

void VideoClock::Hold(MediaTime at)
{
    const std::scoped_lock lock(m_mutex);
    if (!m_holds.empty() && m_holds.back().End == MediaTime::max())
        return;
    // A moment before the end of the last hold is moved to that end, which keeps the stretches in
    // order and apart, as the walks below need.
    m_holds.push_back({.Begin = m_holds.empty() ? at : std::max(at, m_holds.back().End)});
}

MediaTime VideoClock::Resume(MediaTime at)
{
    const std::scoped_lock lock(m_mutex);
    if (m_holds.empty() || m_holds.back().End != MediaTime::max())
        return {};
    Stretch& hold = m_holds.back();
    // An end before the beginning makes the hold empty instead of negative: begun at 500 and
    // resumed at 400, it ends at 500 and lasts zero.
    hold.End = std::max(at, hold.Begin);
    return hold.End - hold.Begin;
}

std::pair<MediaTime, const VideoClock::Stretch*> VideoClock::findHeldBefore(MediaTime at) const
{
    MediaTime held{};
    for (const Stretch& hold : m_holds) {
        if (at < hold.Begin)
            break;
        // A hold contains its beginning but not its end: with one from 100 to 150, the moment 150
        // is free again and has 50 held before it.
        if (at < hold.End)
            return {held, &hold};
        held += hold.End - hold.Begin;
    }
    return {held, nullptr};
}

std::optional<MediaTime> VideoClock::ToVideoTime(MediaTime at) const
{
    const std::scoped_lock lock(m_mutex);
    const auto [held, hold] = findHeldBefore(at);
    if (hold)
        return std::nullopt;
    return at - m_start - held;
}

MediaTime VideoClock::ToNearestVideoTime(MediaTime at) const
{
    const std::scoped_lock lock(m_mutex);
    const auto [held, hold] = findHeldBefore(at);
    // With a start of 0 and a hold from 100 to 150, the moment 120 gives 100 and the moment 170
    // gives 120.
    return (hold ? hold->Begin : at) - m_start - held;
}

std::vector<VideoClock::Piece> VideoClock::Keep(MediaTime begin, MediaTime end) const
{
    const std::scoped_lock lock(m_mutex);
    std::vector<Piece> pieces;
    MediaTime held{};
    MediaTime from = begin;
    std::optional<MediaTime> heldUntil;
    for (const Stretch& hold : m_holds) {
        if (hold.Begin >= end) {
            pieces.push_back({from, end, from - m_start - held, heldUntil, hold.Begin});
            return pieces;
        }
        // A hold that ended before the stretch cuts nothing out of it, but still counts in the
        // held time below.
        if (hold.End > from) {
            if (hold.Begin > from)
                pieces.push_back({from, hold.Begin, from - m_start - held, heldUntil, hold.Begin});
            // The rest of the stretch is held. An open hold ends here too, as its End is the
            // largest time.
            if (hold.End >= end)
                return pieces;
            from = hold.End;
        }
        heldUntil = hold.End;
        held += hold.End - hold.Begin;
    }
    pieces.push_back({from, end, from - m_start - held, heldUntil, std::nullopt});
    return pieces;
}

std::vector<VideoClock::Piece> VideoClock::KeepEndsOfHolds(MediaTime begin, MediaTime end, MediaTime length) const
{
    const std::scoped_lock lock(m_mutex);
    std::vector<Piece> pieces;
    MediaTime held{};
    for (const Stretch& hold : m_holds) {
        if (hold.Begin >= end || hold.End == MediaTime::max())
            break;
        // A hold shorter than the length counts from its own beginning.
        const MediaTime endOfHold = std::max(hold.Begin, hold.End - length);
        const MediaTime from = std::max(begin, endOfHold);
        const MediaTime to = std::min(end, hold.End);
        // With a start of 0, a hold from 100 to 200 and a length of 30, the piece from 170 to 200
        // is placed at 100 - 30 = 70.
        if (from < to)
            pieces.push_back({from, to, hold.Begin - m_start - held - (hold.End - from), endOfHold, std::nullopt});
        held += hold.End - hold.Begin;
    }
    return pieces;
}

MediaTime VideoClock::GetHeldTime() const
{
    const std::scoped_lock lock(m_mutex);
    MediaTime held{};
    // An open hold counts up to now.
    for (const Stretch& hold : m_holds)
        held += std::min(hold.End, Ostrel::MediaNow()) - hold.Begin;
    return held;
}

int VideoClock::GetHoldCount() const
{
    const std::scoped_lock lock(m_mutex);
    return static_cast<int>(m_holds.size());
}

}
