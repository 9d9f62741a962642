#include "ZorlinCore/DateTime.h"

#include <time.h>

namespace Zorlin {

DateTime DateTime::Now()
{
    return FromTimePoint(std::chrono::system_clock::now());
}

DateTime DateTime::FromTimePoint(std::chrono::system_clock::time_point time)
{
    const auto wholeSeconds = std::chrono::floor<std::chrono::seconds>(time);

    DateTime result;
    result.seconds = wholeSeconds.time_since_epoch().count();
    result.milliseconds = static_cast<int>(std::chrono::floor<std::chrono::milliseconds>(time - wholeSeconds).count());

    const time_t seconds = result.seconds;
    tm local{};
    if (!localtime_r(&seconds, &local))
        return result;

    result.second = local.tm_sec;
    result.minute = local.tm_min;
    result.hour = local.tm_hour;
    result.day = local.tm_mday;
    result.month = local.tm_mon + 1;
    result.year = local.tm_year + 1900;
    result.weekday = local.tm_wday;
    result.dayOfYear = local.tm_yday;
    result.daylightSaving = local.tm_isdst;
    result.utcOffset = static_cast<int>(local.tm_gmtoff);
    return result;
}

}
