#include "QuillonLib/Capture/RecordingStop.h"

#include <gmock/gmock.h>

namespace Quillon {
namespace {

using namespace Zorlin;

TEST(RecordingStop, TheMessageSaysWhatStoppedTheRecordingWhereAndWhereThePartIs)
{
    struct Case {
        EarlyEnd end;
        const char* message;
    };
    const Case cases[] = {
        {{.Stop = RecordingStop::DiskFull, .Slide = 61, .SavedPart = "/v/Talk (中断 1).mp4", .Detail = "No space"},
            "スライド61の録画中にディスクの空きがなくなったため、録画が止まりました。録画できた部分は「/v/Talk (中断 "
            "1).mp4」に保存しました。ディスクの空きを増やしてから、もう一度録画してください。\r\nNo space"},
        {{.Stop = RecordingStop::ProgramEnded},
            "録画の始めにLibreOfficeが終了したため、録画が止まりました。録画できた部分はありません。もう一度録画してく"
            "ださい。"},
        {{.Stop = RecordingStop::SoundServerLost, .Slide = 2},
            "スライド2の録画中にサウンドサーバーとの接続が切れたため、録画が止まりました。録画できた部分はありません。"
            "音声が出力できることを確かめてから、もう一度録画してください。"},
        {{.Stop = RecordingStop::NotStarted, .Detail = "failed to CreateForWindow"},
            "録画を始められませんでした。もう一度録画してください。\r\nfailed to CreateForWindow"},
        {{.Stop = RecordingStop::Cancelled, .Slide = 3, .SavedPart = "/v/Talk (中断 2).mp4"},
            "プレゼンテーションの録画がキャンセルされました。スライド3までの録画を「/v/Talk (中断 "
            "2).mp4」に保存しました。"},
        // So that a skipped preview and a cancellation before the first picture say only that.
        {{.Stop = RecordingStop::Cancelled, .Slide = 3}, ""},
        {{}, ""},
    };
    for (const Case& test : cases)
        EXPECT_EQ(DescribeEarlyEnd(test.end), test.message);
}

}
}
