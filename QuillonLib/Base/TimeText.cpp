#include "QuillonLib/Base/TimeText.h"

#include <algorithm>
#include <cstdint>

namespace Quillon {

using Zorlin::String;

namespace {

// A wait marker can hold any number, also one that no integer can.
double limitSeconds(double seconds)
{
    constexpr double longest = 1e18;
    return seconds > 0 ? std::min(seconds, longest) : 0;
}

String joinUnits(std::int64_t large, const char* largeUnit, std::int64_t small, const char* smallUnit)
{
    if (small == 0)
        return String::Format("{}{}", large, largeUnit);
    return String::Format("{}{}{}{}", large, largeUnit, small, smallUnit);
}

}

String FormatDurationText(double seconds)
{
    const auto whole = static_cast<std::int64_t>(limitSeconds(seconds));
    const std::int64_t minutes = whole / 60;
    if (minutes == 0)
        return String::Format("{}秒", whole);
    if (minutes < 60)
        return joinUnits(minutes, "分", whole % 60, "秒");
    return joinUnits(minutes / 60, "時間", minutes % 60, "分");
}

String FormatTimeCode(double seconds)
{
    const double time = limitSeconds(seconds);
    const auto whole = static_cast<std::int64_t>(time);
    const auto milliseconds = static_cast<int>((time - static_cast<double>(whole)) * 1000);
    return String::Format("{}:{:02d}.{:03d}", whole / 60, whole % 60, milliseconds);
}

}
