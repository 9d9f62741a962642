#pragma once

#include "ZorlinCore/Text/String.h"

namespace Quillon {

/// "59秒", "1分1秒", "1時間2分": the two largest units, rounded down. A negative time counts as 0.
Zorlin::String FormatDurationText(double seconds);

/// "62:05.000": minutes, seconds and milliseconds, rounded down. A negative time counts as 0.
Zorlin::String FormatTimeCode(double seconds);

}
