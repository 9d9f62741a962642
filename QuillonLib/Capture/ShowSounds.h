#pragma once

#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/List.h"
#include "ZorlinCore/Text/String.h"

#include <optional>

namespace Ostrel {
class PowerPointPresentation;
}

namespace Quillon {

/// The sounds that a deck's slides play of their own, with their transitions and effects, as the show plays them.
/// LibreOffice's player reads only some WAV files: nothing is heard of one whose samples take an odd number of bytes
/// and end the file with the byte that evens them out (8-bit mono, µ-law or A-law of an odd number of samples, 24-bit
/// mono), nor of IMA ADPCM, GSM or MP3 in a WAV file. So the show is given each sound decoded anew, as 16-bit PCM.
/// The file itself is not changed.
class ShowSounds {
public:
    /// The form of a sound file's bytes that the show plays: 16-bit stereo PCM at 44.1 kHz in a WAV file. Nothing
    /// for a sound that cannot be decoded, or that holds no sound.
    static std::optional<Zorlin::String> ConvertForShow(const Zorlin::String& bytes);

    /// Opens the presentation file, as a recording will, and says which of its shown slides' sounds the show will not
    /// play (see DescribeSilentSlides). Empty also when the file cannot be opened: the recording then says why.
    static Zorlin::String DescribeSilentSlidesOf(const Zorlin::Path& presentationFile);
    /// Whether the show of the presentation would play any of its slides' sounds, as PlaysAny says once it is prepared.
    static bool CanPlayAnyOf(const Ostrel::PowerPointPresentation& presentation);

    /// Reads the sounds of the presentation and has its next show play each in the form that it plays.
    explicit ShowSounds(Ostrel::PowerPointPresentation& presentation);

    /// Whether the show plays any of its slides' sounds.
    bool PlaysAny() const { return m_playsAny; }
    /// The slides of which a sound cannot be played, from 1 and counting hidden slides, in order, each once.
    const Zorlin::List<int>& GetSilentSlides() const { return m_silentSlides; }

    /// Says which slides' sounds will be missing; empty when there are none.
    Zorlin::String DescribeSilentSlides() const;

private:
    bool m_playsAny = false;
    Zorlin::List<int> m_silentSlides;
};

}
