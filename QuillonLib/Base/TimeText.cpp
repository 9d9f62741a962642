/*
 * Turns a number of seconds into display text. Three of the four formatters first pass it through
 * toWholeTime, which settles zero, negative, NaN and oversized input once, so the code after it
 * does plain integer division; FormatSeconds formats the double directly.
 */
#include "QuillonLib/Base/TimeText.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Quillon {

using Zorlin::String;

namespace {

constexpr std::int64_t SecondsPerMinute = 60;
constexpr std::int64_t MinutesPerHour = 60;
constexpr double MillisecondsPerSecond = 1000;

/// A time rounded down to whole seconds and milliseconds, or the largest that they count.
struct WholeTime {
    std::int64_t seconds = 0;
    int milliseconds = 0;
    bool isBeyond = false;

    std::int64_t minutes() const { return seconds / SecondsPerMinute; }
};

WholeTime toWholeTime(double seconds)
{
    // 2^63 itself is the first double that an int64 cannot hold; every one below it rounds down into one.
    constexpr double firstBeyond = 0x1p63;
    // Negated because every comparison with NaN is false, so NaN also ends here as zero.
    if (!(seconds > 0))
        return {};
    // Must precede the cast below, which is undefined for a value that the integer cannot hold,
    // infinity included.
    if (seconds >= firstBeyond)
        return {.seconds = std::numeric_limits<std::int64_t>::max(), .isBeyond = true};
    const double whole = std::floor(seconds);
    return {.seconds = static_cast<std::int64_t>(whole),
        .milliseconds = static_cast<int>((seconds - whole) * MillisecondsPerSecond)};
}

String joinUnits(std::int64_t large, const char* largeUnit, std::int64_t small, const char* smallUnit)
{
    // A zero smaller unit is left out: 120 seconds give "2分".
    if (small == 0)
        return String::Format("{}{}", large, largeUnit);
    return String::Format("{}{}{}{}", large, largeUnit, small, smallUnit);
}

String formatUnits(const WholeTime& time)
{
    const std::int64_t minutes = time.minutes();
    if (minutes == 0)
        return String::Format("{}秒", time.seconds);
    if (minutes < MinutesPerHour)
        return joinUnits(minutes, "分", time.seconds % SecondsPerMinute, "秒");
    // From an hour on the seconds are dropped: 3725 seconds are 62 minutes, shown as "1時間2分".
    return joinUnits(minutes / MinutesPerHour, "時間", minutes % MinutesPerHour, "分");
}

const char* beyondMark(const WholeTime& time, const char* mark)
{
    return time.isBeyond ? mark : "";
}

}

String FormatDurationText(double seconds)
{
    const WholeTime time = toWholeTime(seconds);
    return formatUnits(time) + beyondMark(time, "以上");
}

String FormatSeconds(double seconds)
{
    constexpr double firstInExponent = 1e10;
    // Rounds to the nearest tenth instead of down, and a negative number keeps its sign.
    return String::Format(seconds < firstInExponent ? "{:.1f}秒" : "{:.1e}秒", seconds);
}

String FormatMinutesAndSeconds(double seconds)
{
    const WholeTime time = toWholeTime(seconds);
    return String::Format("{}:{:02d}{}", time.minutes(), time.seconds % SecondsPerMinute, beyondMark(time, "+"));
}

String FormatTimeCode(double seconds)
{
    const WholeTime time = toWholeTime(seconds);
    // Minutes never carry into hours, so 3725.25 gives "62:05.250".
    return String::Format("{}:{:02d}.{:03d}{}", time.minutes(), time.seconds % SecondsPerMinute, time.milliseconds,
        beyondMark(time, "+"));
}

}
