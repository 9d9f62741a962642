#pragma once

#include "QuillonLib/Model/KanteloModel/SharedText.h"
#include "ZorlinCore/List.h"
#include "ZorlinCore/Property/Value.h"

namespace Quillon::KanteloModel {

// The comments give each field's key in the value form, which the project file and the speech program share.

/// A whole number of the value form as an int: one beyond an int's range is read as its nearest end, where a cast
/// would wrap it round to another within the range. A number that is no whole number of 64 bits, a fraction among
/// them, throws Zorlin::InvalidFormatException, as Zorlin::Serialization::ReadWholeNumber does. A key that the form
/// leaves out, or null, reads as 0.
int ReadInt(const Zorlin::Property::Value& value);
/// A real number of the value form, as Zorlin::Serialization::ReadRealNumber reads it; left out or null, 0.
float ReadFloat(const Zorlin::Property::Value& value);

struct Phoneme {
    SharedText Symbol; ///< "s"
    float Duration = 1; ///< "d": seconds in a prediction, a factor in an edit.
    float Time = 0; ///< "t": in a prediction, the seconds from the start of the voice.

    /// Whether it carries its syllable's length: a vowel, "N", "cl" or a silence.
    bool IsVowelLike() const;

    Zorlin::Property::Value ToValue() const;
    static Phoneme FromValue(const Zorlin::Property::Value& value);

    bool operator==(const Phoneme&) const = default;
};

/// One mora.
struct Syllable {
    static constexpr int NoAccent = 4096;
    static constexpr int LowAccent = 8192;
    static constexpr int HighAccent = 8193;

    SharedText Text; ///< "s"
    int Accent = NoAccent; ///< "a"
    float Intonation = 0; ///< "i": the pitch in a prediction, an offset to it in an edit.
    bool IsAccentProvisional = false; ///< "ig": the accent only came with a retyped reading.
    bool IsUserAccent = false; ///< "u": the user chose the accent.
    Zorlin::List<Phoneme> Phonemes; ///< "p"

    /// The Duration of the last vowel-like phoneme; 0 without one.
    float GetVowelDuration() const;

    Zorlin::Property::Value ToValue() const;
    static Syllable FromValue(const Zorlin::Property::Value& value);

    bool operator==(const Syllable&) const = default;
};

}
