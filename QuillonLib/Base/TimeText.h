#pragma once

#include "ZorlinCore/Text/String.h"

namespace Quillon {

// A wait can be given any float's number of seconds, and a project's total is their sum. These count whole seconds in
// a 64-bit integer; a time beyond them (about 292 billion years, or an infinity) shows the largest of them as a least,
// marked "以上" or "+". A negative time, or one that is no number, counts as 0.

/// "59秒", "1分1秒", "1時間2分": the two largest units, rounded down.
Zorlin::String FormatDurationText(double seconds);

/// "2.5秒": seconds to a tenth. From 10^10 seconds on, "1.0e+30秒", which takes no more room.
Zorlin::String FormatSeconds(double seconds);

/// "62:05": minutes and seconds, rounded down.
Zorlin::String FormatMinutesAndSeconds(double seconds);

/// "62:05.000": minutes, seconds and milliseconds, rounded down.
Zorlin::String FormatTimeCode(double seconds);

}
