#pragma once

#include <chrono>
#include <cstdint>

namespace Zorlin {

/// A moment with its local calendar fields, which stay 0 when the moment has no local form.
struct DateTime {
    static DateTime Now();
    static DateTime FromTimePoint(std::chrono::system_clock::time_point time);

    std::int64_t seconds = 0; ///< Since 1970-01-01 00:00:00 UTC.
    int milliseconds = 0; ///< 0 to 999.
    int second = 0; ///< 0 to 60.
    int minute = 0;
    int hour = 0;
    int day = 0; ///< 1 to 31.
    int month = 0; ///< 1 to 12.
    int year = 0; ///< In full, such as 2024.
    int weekday = 0; ///< 0 is Sunday.
    int dayOfYear = 0; ///< 0 to 365.
    int daylightSaving = 0; ///< Positive while daylight-saving time is in effect.
    int utcOffset = 0; ///< Seconds by which local time is ahead of UTC.
};

}
