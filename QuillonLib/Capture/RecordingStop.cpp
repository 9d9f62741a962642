/*
 * Sorts a caught exception into a RecordingStop and words the user's message for a recording that
 * ended early. ClassifyFailure goes by the exception's dynamic type and error code, and falls back
 * on the caller's own cause. DescribeEarlyEnd words None, Cancelled and NotStarted itself; the
 * other stops take their cause and advice from one table. No state is kept between calls.
 */
#include "QuillonLib/Capture/RecordingStop.h"

#include "QuillonLib/Capture/InvalidSlideOrClickPositonException.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <cerrno>
#include <new>
#include <system_error>

namespace Quillon {

using namespace Zorlin;

namespace {

// Cause is a clause that "、録画が止まりました。" continues, so it ends without a full stop; Advice is a
// whole sentence.
struct StopText {
    RecordingStop Stop;
    StringRef Cause;
    StringRef Advice;
};

constexpr StringRef TryAgain = "もう一度録画してください。";

// Failed has to stay last: FindText falls back on the last row for a stop that has none.
constexpr StopText StopTexts[] = {
    {RecordingStop::ProgramEnded, "LibreOfficeが終了したため", TryAgain},
    {RecordingStop::ProgramUnanswered, "LibreOfficeが応答しなくなったため",
        "ほかの重いプログラムを終了してから、もう一度録画してください。"},
    {RecordingStop::SoundServerLost, "サウンドサーバーとの接続が切れたため",
        "音声が出力できることを確かめてから、もう一度録画してください。"},
    {RecordingStop::DiskFull, "ディスクの空きがなくなったため",
        "ディスクの空きを増やしてから、もう一度録画してください。"},
    {RecordingStop::NoMemory, "メモリーが足りなくなったため",
        "ほかのプログラムを終了してメモリーを空けてから、もう一度録画してください。"},
    {RecordingStop::WrongPosition, "スライドショーの位置が想定とずれたため",
        "録画中はPCを操作せずに、もう一度録画してください。"},
    {RecordingStop::Failed, "エラーが起きたため", TryAgain},
};

const StopText& FindText(RecordingStop stop)
{
    for (const StopText& text : StopTexts) {
        if (text.Stop == stop)
            return text;
    }
    return StopTexts[std::size(StopTexts) - 1];
}

String DescribePart(const EarlyEnd& end)
{
    if (end.SavedPart.IsEmpty())
        return "録画できた部分はありません。";
    return String::Format("録画できた部分は「{}」に保存しました。", end.SavedPart.ToString());
}

String AppendDetail(String message, StringRef detail)
{
    return detail.empty() ? message : message + "\r\n" + detail;
}

}

RecordingStop ClassifyFailure(const std::exception& exception, RecordingStop otherwise)
{
    if (dynamic_cast<const InvalidSlideOrClickPositonException*>(&exception))
        return RecordingStop::WrongPosition;
    if (dynamic_cast<const std::bad_alloc*>(&exception))
        return RecordingStop::NoMemory;
    const auto* call = dynamic_cast<const SystemCallException*>(&exception);
    const auto* system = dynamic_cast<const std::system_error*>(&exception);
    // The sign of a SystemCallException's code is dropped, so ENOSPC and -ENOSPC both count as a
    // full disk.
    const bool isDiskFull
        = (call && std::abs(call->GetCode()) == ENOSPC) || (system && system->code().value() == ENOSPC);
    return isDiskFull ? RecordingStop::DiskFull : otherwise;
}

String DescribeEarlyEnd(const EarlyEnd& end)
{
    switch (end.Stop) {
    case RecordingStop::None:
        return {};
    // A cancellation leaves out Detail even when a part was saved.
    case RecordingStop::Cancelled:
        if (end.SavedPart.IsEmpty())
            return {};
        return String::Format("{}。{}を「{}」に保存しました。", CancelledMessage,
            end.Slide > 0 ? String::Format("スライド{}までの録画", end.Slide) : String("録画できた部分"),
            end.SavedPart.ToString());
    case RecordingStop::NotStarted:
        return AppendDetail(String("録画を始められませんでした。") + TryAgain, end.Detail);
    default:
        break;
    }
    const StopText& text = FindText(end.Stop);
    // With DiskFull at slide 3 the message starts "スライド3の録画中にディスクの空きがなくなったため"; with slide 0 it
    // starts "録画の始めに".
    const String when = end.Slide > 0 ? String::Format("スライド{}の録画中に", end.Slide) : String("録画の始めに");
    return AppendDetail(when + text.Cause + "、録画が止まりました。" + DescribePart(end) + text.Advice, end.Detail);
}

}
