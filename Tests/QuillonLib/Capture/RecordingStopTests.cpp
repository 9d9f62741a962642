/*
 * Checks how an early end of a recording is put into words for the user, and how an exception
 * becomes a reason for the stop. A table pairs EarlyEnd values with the exact text that
 * DescribeEarlyEnd must return, and a second test hands exceptions to ClassifyFailure. The two
 * tests share no state.
 */
#include "QuillonLib/Capture/RecordingStop.h"

#include <gmock/gmock.h>

#include <new>
#include <stdexcept>

namespace Quillon {
namespace {

using namespace Zorlin;

TEST(RecordingStop, TheMessageSaysWhatStoppedTheRecordingWhereAndWhereThePartIs)
{
    struct Case {
        EarlyEnd end;
        const char* message;
    };
    // Fields that a case leaves out keep their defaults, and the text shows it: without a Slide,
    // ProgramEnded is told as the beginning of the recording, and without a SavedPart the text
    // says that nothing was kept. A Detail comes last, after a CR LF.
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
        {{.Stop = RecordingStop::NoMemory, .Slide = 4, .Detail = "std::bad_alloc"},
            "スライド4の録画中にメモリーが足りなくなったため、録画が止まりました。録画できた部分はありません。ほかのプ"
            "ログラムを終了してメモリーを空けてから、もう一度録画してください。\r\nstd::bad_alloc"},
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

// Memory that runs out at the start or amid a recording is told as that, not as a failure to be tried again as it is.
TEST(RecordingStop, MemoryThatRunsOutIsToldAsThat)
{
    for (const RecordingStop otherwise : {RecordingStop::NotStarted, RecordingStop::Failed}) {
        EXPECT_EQ(ClassifyFailure(std::bad_alloc(), otherwise), RecordingStop::NoMemory);
        // Derives from std::bad_alloc, so it has to be recognised as the same shortage.
        EXPECT_EQ(ClassifyFailure(std::bad_array_new_length(), otherwise), RecordingStop::NoMemory);
        // Other exceptions give back the reason that the caller passed in.
        EXPECT_EQ(ClassifyFailure(std::runtime_error("no such file"), otherwise), otherwise);
    }
}

}
}
