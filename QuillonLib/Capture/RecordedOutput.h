#pragma once

#include "ZorlinCore/Text/String.h"

namespace Quillon {

/// Said before a recording whose sound would be silent.
inline constexpr Zorlin::StringRef SilentOutputText
    = "音声の出力がミュートされているか、音量が0になっています。このまま録画すると、動画に音が入りません。";

/// Whether the default output, from which a recording takes its sound, is muted or turned down to nothing. False
/// when the sound server cannot be asked: the recording then says why it cannot start.
bool IsRecordedOutputSilent();

/// Unmutes the default output, and gives it its normal volume where it has none. Throws when the server refuses.
void RestoreRecordedOutput();

}
