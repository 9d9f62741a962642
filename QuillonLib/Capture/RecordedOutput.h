#pragma once

#include "Ostrel/Sound/MediaTime.h"
#include "ZorlinCore/Text/String.h"

#include <optional>
#include <vector>

namespace Quillon {

/// Said before a recording whose sound would be silent.
inline constexpr Zorlin::StringRef SilentOutputText
    = "音声の出力がミュートされているか、音量が0になっています。このまま録画すると、動画に音が入りません。";
/// Said before a recording whose sound would be too quiet to be heard.
inline constexpr Zorlin::StringRef QuietOutputText
    = "音声の出力の音量が小さすぎます。このまま録画すると、動画の音がほとんど聞こえません。";

/// What the recording says before it starts of an output that would make the video inaudible.
struct OutputWarning {
    Zorlin::StringRef Text;
    /// What the answer "はい" does, as the question puts it.
    Zorlin::StringRef Remedy;
};

/// The warning for the default output, from which a recording takes its sound, where it is muted or turned down so far
/// that the video could not be heard. Nothing when the sound server cannot be asked: the recording then says why it
/// cannot start.
std::optional<OutputWarning> FindRecordedOutputWarning();

/// Unmutes the default output and, where it would still be inaudible, gives it its normal volume. Throws when the
/// server refuses.
void RestoreRecordedOutput();

/// A stretch of the video, in seconds from its start, in which the output was inaudible; without an end, it lasts
/// to the video's end.
struct InaudibleSpan {
    double Begin = 0;
    std::optional<double> End;
};

/// What the end of a recording says of a video that is silent where the output was muted or turned down; empty when
/// there is no such stretch.
Zorlin::String DescribeInaudibleVideo(const std::vector<InaudibleSpan>& spans);

}
