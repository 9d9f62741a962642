#pragma once

#include "ZorlinCore/Text/String.h"

#include <memory>

namespace Quillon {

class AutoCaptureOperation;

enum class QlnVideoLogType { EndTransition, EndEffect, NextSlide, NextEffect, SE, BGM, Title, Check };

/// One line of the log that the recording of the preview video leaves: "seconds,text,type".
struct QlnVideoLog {
    QlnVideoLogType LogType = QlnVideoLogType::EndTransition;
    double Time = 0; ///< Seconds into the video: the start of a click, the end of a wait.
    double EndTime = 0; ///< For a click, the Time of its slide's next click; otherwise its own.
    Zorlin::String Text;

    bool IsClick() const { return LogType == QlnVideoLogType::NextEffect || LogType == QlnVideoLogType::NextSlide; }

    /// Empty for fewer than three fields. Throws Zorlin::InvalidFormatException for an unknown type.
    static std::shared_ptr<QlnVideoLog> Parse(Zorlin::StringRef line);

    /// The line of a step, without its line feed. Commas and line breaks in the step's text are written as blanks.
    static Zorlin::String ToString(double seconds, const AutoCaptureOperation& step);
};

}
