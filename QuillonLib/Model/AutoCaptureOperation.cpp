/*
 * Sets up the data that all recording steps share and lets one step take over waiting time from
 * another.
 */
#include "QuillonLib/Model/AutoCaptureOperation.h"

namespace Quillon {

AutoCaptureOperation::AutoCaptureOperation(
    Zorlin::StringRef logText, QlnVideoLogType logType, Zorlin::StringRef label, double duration)
    : Duration(duration)
    , LogText(logText)
    , Label(label)
    , LogType(logType)
{
}

double AutoCaptureOperation::ConsumeDuration(double seconds)
{
    // With 3 seconds left, asking for 2 leaves 1 and returns 2, while asking for 5 changes nothing
    // and returns 3.
    if (seconds > Duration)
        return Duration;
    Duration -= seconds;
    IsShortened = true;
    return seconds;
}

}
