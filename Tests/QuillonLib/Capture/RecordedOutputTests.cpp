/*
 * Compares the whole closing message with the expected one for several lists of inaudible spans,
 * where only the place named in the middle varies and an empty list gives no message.
 */
#include "QuillonLib/Capture/RecordedOutput.h"

#include <gmock/gmock.h>

namespace Quillon {
namespace {

// Where the video cannot be heard, in whole seconds that take in the whole stretch.
TEST(RecordedOutput, TheEndOfARecordingSaysWhereTheVideoCannotBeHeard)
{
    struct Case {
        std::vector<InaudibleSpan> Spans;
        const char* Where;
    };
    // A begin is rounded down and an end up: 1.2 to 1.4 reads 0:01 to 0:02. One span open from 0
    // names no time.
    const Case cases[] = {
        {{{.Begin = 0, .End = std::nullopt}}, "動画に"},
        {{{.Begin = 2.9, .End = std::nullopt}}, "動画の0:02以降は"},
        {{{.Begin = 1.2, .End = 1.4}}, "動画の0:01から0:02までは"},
        {{{.Begin = 0, .End = 5}, {.Begin = 61.5, .End = std::nullopt}}, "動画の0:00から0:05まで、1:01以降は"},
    };
    EXPECT_EQ(DescribeInaudibleVideo({}), "") << "heard throughout";
    for (const Case& each : cases) {
        EXPECT_EQ(DescribeInaudibleVideo(each.Spans),
            Zorlin::String(
                "プレゼンテーションの録画は終わりましたが、音声の出力がミュートされていたか音量が小さすぎたため、")
                + each.Where + "音が聞こえません。")
            << each.Where;
    }
}

}
}
