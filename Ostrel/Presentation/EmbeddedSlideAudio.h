#pragma once

#include "ZorlinCore/List.h"
#include "ZorlinCore/Text/String.h"

namespace Ostrel {

/// A WAV file that plays once on its slide.
struct EmbeddedAudioEntry {
    double start = 0; ///< Seconds from the start of the slide.
    Zorlin::String file;
};

/// The sounds and timings of one slide of a self-playing copy. Times are in seconds.
struct EmbeddedSlideAudio {
    double duration = 0;
    /// From the start of the slide to its first click, then from each click to the next.
    Zorlin::List<double> clickDelays;
    Zorlin::List<EmbeddedAudioEntry> audios;
    /// A WAV file that starts after `musicDelay` and loops through `musicSlideCount` slides; empty for none.
    Zorlin::String musicFile;
    int musicSlideCount = 0;
    float musicDelay = 0;

    /// Whether the music file exists and plays on at least one slide.
    bool HasMusic() const;
    /// The click delays as the slide tag "TIMING" holds them: "|1.5|3".
    Zorlin::String ToTimingText() const;
};

}

namespace Quillon {

using Ostrel::EmbeddedAudioEntry;
using Ostrel::EmbeddedSlideAudio;

}
