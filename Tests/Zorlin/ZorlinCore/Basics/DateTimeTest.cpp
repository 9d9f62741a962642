/*
 * Checks how DateTime splits a time point into local fields, in a zone nine hours ahead of UTC.
 */
#include "ZorlinCore/DateTime.h"

#include <cstdlib>
#include <ctime>
#include <gmock/gmock.h>

using namespace Zorlin;
using namespace testing;
using namespace std::chrono;

TEST(DateTime, GivesLocalFieldsAndWholeMilliseconds)
{
    setenv("TZ", "JST-9", true);
    tzset();

    // Midnight UTC is 9:00 here, and 21900 µs are cut to 21 ms.
    const auto time = DateTime::FromTimePoint(sys_days(2024y / May / 7) + 3min + 4s + 21900us);
    EXPECT_EQ(std::tuple(time.year, time.month, time.day, time.weekday), std::tuple(2024, 5, 7, 2));
    EXPECT_EQ(std::tuple(time.hour, time.minute, time.second, time.milliseconds), std::tuple(9, 3, 4, 21));
    EXPECT_EQ(time.utcOffset, 9 * 3600);

    // Rounds down: -1 s and 999 ms make -1 ms.
    const auto beforeEpoch = DateTime::FromTimePoint(system_clock::time_point(-1ms));
    EXPECT_EQ(beforeEpoch.seconds, -1);
    EXPECT_EQ(beforeEpoch.milliseconds, 999);
}
