#include "QuillonLib/Capture/VideoClock.h"

#include <gmock/gmock.h>

namespace Quillon {
namespace {

using namespace std::chrono_literals;
using Ostrel::MediaTime;
using testing::Optional;

// Starts at 100 s on the media clock, held from 110 s to 112 s and from 120 s on.
class VideoClockTest : public testing::Test {
protected:
    void SetUp() override
    {
        clock.Hold(110s);
        EXPECT_EQ(clock.Resume(112s), 2s);
        clock.Hold(120s);
        clock.Hold(125s);
    }

    VideoClock clock{100s};
};

TEST_F(VideoClockTest, LeavesOutWhatWasHeld)
{
    struct Case {
        MediaTime At;
        std::optional<MediaTime> Video;
        MediaTime Nearest;
    };
    for (const Case& example : {Case{105s, 5s, 5s}, Case{110s, std::nullopt, 10s}, Case{111s, std::nullopt, 10s},
             Case{112s, 10s, 10s}, Case{115s, 13s, 13s}, Case{130s, std::nullopt, 18s}}) {
        EXPECT_EQ(clock.ToVideoTime(example.At), example.Video) << example.At.count();
        EXPECT_EQ(clock.ToNearestVideoTime(example.At), example.Nearest) << example.At.count();
    }
    EXPECT_EQ(clock.GetHoldCount(), 2);

    EXPECT_EQ(clock.Resume(121s), 1s);
    EXPECT_EQ(clock.Resume(122s), MediaTime::zero());
    EXPECT_THAT(clock.ToVideoTime(130s), Optional(27s));
}

// Each piece as begin, end, video time, and the ends of the holds around it, -1 where there is none.
using Pieces = std::vector<std::array<int64_t, 5>>;

Pieces summarize(const std::vector<VideoClock::Piece>& pieces)
{
    const auto seconds = [](std::optional<MediaTime> time) {
        return time ? std::chrono::floor<std::chrono::seconds>(*time).count() : -1;
    };
    Pieces summary;
    for (const VideoClock::Piece& piece : pieces) {
        summary.push_back({seconds(piece.Begin), seconds(piece.End), seconds(piece.VideoTime), seconds(piece.HeldUntil),
            seconds(piece.HeldFrom)});
    }
    return summary;
}

TEST_F(VideoClockTest, KeepsTheStretchesAroundTheHolds)
{
    const auto keep = [&](MediaTime begin, MediaTime end) { return summarize(clock.Keep(begin, end)); };
    EXPECT_EQ(keep(101s, 102s), (Pieces{{101, 102, 1, -1, 110}}));
    EXPECT_EQ(keep(109s, 115s), (Pieces{{109, 110, 9, -1, 110}, {112, 115, 10, 112, 120}}));
    EXPECT_EQ(keep(110s, 111s), Pieces{});
    EXPECT_EQ(keep(111s, 113s), (Pieces{{112, 113, 10, 112, 120}}));
    EXPECT_EQ(keep(105s, 130s), (Pieces{{105, 110, 5, -1, 110}, {112, 120, 10, 112, 120}}));
    EXPECT_EQ(keep(125s, 130s), Pieces{});

    VideoClock unheld{100s};
    EXPECT_EQ(unheld.Keep(101s, 102s).at(0).HeldFrom, std::nullopt);
}

// What lies in the last stretch of a hold that has ended is placed as far before the hold's place in the video.
TEST_F(VideoClockTest, KeepsTheEndsOfHoldsThatHaveEnded)
{
    const auto keep = [&](MediaTime begin, MediaTime end, MediaTime length) {
        return summarize(clock.KeepEndsOfHolds(begin, end, length));
    };
    EXPECT_EQ(keep(105s, 130s, 1s), (Pieces{{111, 112, 9, 111, -1}}));
    EXPECT_EQ(keep(100s, 111s, 1s), Pieces{});
    EXPECT_EQ(keep(112s, 130s, 1s), Pieces{});
    // The whole hold, when it is shorter than the length, and only the part within the stretch.
    EXPECT_EQ(keep(105s, 130s, 5s), (Pieces{{110, 112, 8, 110, -1}}));
    EXPECT_EQ(keep(111s, 130s, 5s), (Pieces{{111, 112, 9, 110, -1}}));
    EXPECT_EQ(keep(105s, 130s, 0s), Pieces{});
    clock.Resume(122s);
    EXPECT_EQ(keep(105s, 130s, 1s), (Pieces{{111, 112, 9, 111, -1}, {121, 122, 17, 121, -1}}));
}

}
}
