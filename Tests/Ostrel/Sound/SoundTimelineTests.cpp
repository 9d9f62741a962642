/*
 * Hands a SoundTimeline equal buffers at computed arrival times, without a device, and checks that
 * each is placed close to when its sound began.
 */
#include "Ostrel/Sound/SoundTimeline.h"

#include <gtest/gtest.h>

namespace Ostrel {
namespace {

using namespace std::chrono_literals;

constexpr MediaTime Origin = 1000s;
constexpr MediaTime BufferLength = 10ms;
constexpr size_t BufferBytes = MixerFormat.GetByteCount(BufferLength);

TEST(SoundTimeline, LateArrivalsAndStallsLeaveNoGaps)
{
    SoundTimeline timeline(MixerFormat);
    for (int index = 0; index < 3000; ++index) {
        const MediaTime start = Origin + index * BufferLength;
        // A buffer can arrive only once its last sample exists, here 0 to 6 ms later.
        MediaTime arrival = start + BufferLength + index % 7 * 1ms;
        // Everything of the first three seconds of every ten arrives at once.
        if (index >= 1000 && index % 1000 < 300)
            arrival = Origin + index / 1000 * 10s + 3s;
        // Buffer 1000 starts 10 s after Origin and arrives at 13 s, yet must land within 1 ms of
        // 10 s.
        ASSERT_NEAR(ToMilliseconds(timeline.Place(BufferBytes, arrival) - start), 0, 1) << index;
    }
}

TEST(SoundTimeline, FollowsADeviceWhoseClockRunsFastOrSlow)
{
    // The byte count still says 10 ms, so lengths merely added up would be 300 ms off after 60,000
    // buffers.
    for (const MediaTime realLength : {BufferLength - 5us, BufferLength + 5us}) {
        SoundTimeline timeline(MixerFormat);
        for (int index = 0; index < 60'000; ++index) {
            const MediaTime start = Origin + index * realLength;
            ASSERT_NEAR(ToMilliseconds(timeline.Place(BufferBytes, start + realLength) - start), 0, 2) << index;
        }
    }
}

}
}
