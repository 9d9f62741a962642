#pragma once

#include "ZorlinCore/Files/Path.h"

namespace Quillon {

/// What ended a recording before the end of its script.
enum class RecordingStop {
    None,
    Cancelled,
    /// LibreOffice ended, or closed its show.
    ProgramEnded,
    /// LibreOffice stopped answering and was given up on.
    ProgramUnanswered,
    SoundServerLost,
    DiskFull,
    /// Memory ran out.
    NoMemory,
    /// The show did not stand where the script expected it.
    WrongPosition,
    /// The show could not be started or captured.
    NotStarted,
    Failed,
};

/// The start of the message for a cancellation.
constexpr Zorlin::StringRef CancelledMessage = "プレゼンテーションの録画がキャンセルされました";

/// How a recording that ended early is reported.
struct EarlyEnd {
    RecordingStop Stop = RecordingStop::None;
    /// The slide that was being recorded, from 1; 0 before the first.
    int Slide = 0;
    /// Where what had been recorded was saved; empty when nothing was.
    Zorlin::Path SavedPart;
    /// The technical reason, for a line of its own.
    Zorlin::String Detail;
};

/// What an exception says of the cause: a full disk, memory that ran out, a wrong position, or else `otherwise`.
RecordingStop ClassifyFailure(const std::exception& exception, RecordingStop otherwise);

/// The user's message: what stopped the recording, at which slide, where the part is and what to do, then the detail.
/// Empty for a cancellation that kept nothing.
Zorlin::String DescribeEarlyEnd(const EarlyEnd& end);

}
