#pragma once

#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/Files/TemporaryDirectory.h"
#include "ZorlinCore/List.h"
#include "ZorlinCore/Text/String.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace Ostrel {
class PowerPointPresentation;
struct SlideSound;
}

namespace Quillon {

/// The sounds that a deck's slides play of their own, with their transitions and effects, as the show plays them.
/// LibreOffice's player reads only some WAV files: nothing is heard of one whose samples take an odd number of bytes
/// and end the file with the byte that evens them out (8-bit mono, µ-law or A-law of an odd number of samples, 24-bit
/// mono), nor of IMA ADPCM, GSM or MP3 in a WAV file. So the show is given each sound decoded anew, as 16-bit PCM.
/// The file itself is not changed. This class alone decides which of them the video holds: LibreOffice plays the
/// deck's sounds by itself, so each one that is left out is given to the show as a moment of silence, and what the
/// messages say of them is what the video holds. The deck's sounds are read one at a time, and only a few kilobytes of
/// a sound are decoded in memory at a time: the rest waits in a file, so that many sounds of minutes take no more
/// memory than one. What all of them take on the disk, and in LibreOffice's show, is bounded too (LongestSoundsInAll).
class ShowSounds {
public:
    /// What becomes of a sound in the show.
    enum class Fate {
        Played,
        /// No decoder knows it, what it holds is damaged, or it holds no sound.
        UnknownFormat,
        /// It plays longer than LongestSound.
        TooLong,
        /// Its file is larger than LargestSoundFile.
        TooLarge,
        /// Its file is damaged: it cannot be unpacked from the deck.
        Damaged,
        /// It, or its decoded form, did not fit into memory.
        NoMemory,
        /// Played with the sounds before it, which the show is given first, it would play longer than
        /// LongestSoundsInAll.
        TooLongInAll,
    };

    /// The longest sound that the show is given. Decoded for the show it takes 176,400 bytes a second, so 10 minutes
    /// hold about 106 MB; a file of a few kilobytes can announce or decode to hours.
    static constexpr std::chrono::minutes LongestSound{10};
    /// The largest sound file that the show is given, in bytes: the largest part that the deck's reader reads.
    static constexpr std::uint64_t LargestSoundFile = std::uint64_t{64} << 20;
    /// The longest that all the different sounds that the show is given may play together, as decoded, not as their
    /// headers say. They go into the show's copy of the deck at 176,400 bytes a second, and LibreOffice's load of the
    /// show takes time in proportion: 2 GB of them took it a minute, and 320 MB (30 minutes) 20 s, or two minutes of
    /// its limit of three beside a busy loop on every core. 15 minutes take about 160 MB.
    static constexpr std::chrono::minutes LongestSoundsInAll{15};

    /// Called often while the sounds are read and decoded; what it throws ends the work within a second, removes what
    /// was decoded and passes through.
    using Checkpoint = std::function<void()>;

    /// What a sound file's headers say of it: its format and its length. Reads no more than the file's packets, so it
    /// is quick for a sound that decodes to hours. Played only says that decoding may be tried.
    static Fate Probe(const Zorlin::String& bytes);
    /// What becomes of the deck's sound in the show as far as the file and the sound's headers tell: the same as
    /// Probe of its bytes, unless the file's sound could not be read, for the cause for which it could not.
    static Fate Probe(const Ostrel::PowerPointPresentation& presentation, const Ostrel::SlideSound& sound);
    /// Decodes the sound for the show into `wave`, as the show plays it: 16-bit stereo PCM at 44.1 kHz in a WAV file.
    /// Decodes nothing when the headers say that it plays longer than LongestSound, and stops as soon as it does.
    /// `wave` holds the sound only when it is Played. Throws Zorlin::IOException when `wave` cannot be written.
    static Fate ConvertForShow(
        const Zorlin::String& bytes, const Zorlin::Path& wave, const Checkpoint& checkpoint = {});

    /// Opens the presentation file, as a recording will, and says which of its shown slides' sounds the show will not
    /// play and why (see DescribeSilentSlides), from the sounds' headers. When the file or its sounds cannot be read,
    /// it says that instead, and logs why.
    static Zorlin::String DescribeSilentSlidesOf(
        const Zorlin::Path& presentationFile, const Checkpoint& checkpoint = {});
    /// Whether the show of the presentation would play any of its slides' sounds, as their headers say. Decodes
    /// nothing.
    static bool CanPlayAnyOf(const Ostrel::PowerPointPresentation& presentation);

    /// Decodes the sounds of the presentation, each once, and has its next show play each in the form that it plays,
    /// and a moment of silence in place of each that it does not. The decoded sounds and the silence are files that
    /// last as long as this object: the show must start before it ends.
    explicit ShowSounds(Ostrel::PowerPointPresentation& presentation, const Checkpoint& checkpoint = {});
    ShowSounds(const ShowSounds&) = delete;
    ShowSounds& operator=(const ShowSounds&) = delete;

    /// Forgets the silent sounds of the slides that the presentation hides, which a show of the shown slides skips.
    void LeaveOutHiddenSlides(const Ostrel::PowerPointPresentation& presentation);

    /// Whether the show plays any of its slides' sounds.
    bool PlaysAny() const { return m_playsAny; }
    /// The slides of which a sound cannot be played, from 1 and counting hidden slides, in order, each once.
    Zorlin::List<int> GetSilentSlides() const;
    /// Says which slides' sounds will be missing and why; empty when there are none.
    Zorlin::String DescribeSilentSlides() const;
    /// Says where the show differs from what DescribeSilentSlidesOf told from the sounds' headers: which slides' sounds
    /// were found missing only while they were decoded, and which it told as missing are played after all, for what
    /// was decoded before them took less than their headers said. Empty when there are none.
    Zorlin::String DescribeUnforeseen() const;

private:
    ShowSounds() = default;

    // The slides of each cause, and of each sound for a cause that names its sound (an empty name for the rest).
    using SilentSlides = std::map<std::pair<Fate, Zorlin::String>, Zorlin::List<int>>;

    void leaveOut(SilentSlides& slides, Fate fate, const Ostrel::SlideSound& sound);
    static Zorlin::String describe(const SilentSlides& slides);
    template <typename Key>
    static void sortEach(std::map<Key, Zorlin::List<int>>& slides);

    // The sounds as the show plays them, once the first is decoded.
    std::optional<Zorlin::TemporaryDirectory> m_waves;
    bool m_playsAny = false;
    SilentSlides m_silentSlides;
    // Those whose sound the headers let through, and which decoding found silent.
    SilentSlides m_unforeseen;
    // The slides of each sound told as left out, by its name, which the show plays.
    std::map<Zorlin::String, Zorlin::List<int>> m_playedAfterAll;
};

}
