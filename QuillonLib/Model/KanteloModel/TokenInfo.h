#pragma once

#include "QuillonLib/Model/KanteloModel/Syllable.h"

namespace Quillon::KanteloModel {

/// One word with its reading: as the speech program predicts it, or with the user's edits.
///
/// The readers take a missing member as 0, false or empty. One of another kind throws Zorlin::InvalidFormatException
/// or Zorlin::InvalidOperationException.
struct TokenInfo {
    /// A part of the block's text, without End.
    struct Range {
        int Start = 0;
        int End = 0;

        bool operator==(const Range&) const = default;
    };

    Zorlin::String Text; ///< "s"
    int PartOfSpeech = 0; ///< "pos"
    int Language = 0; ///< "lang"
    bool IsReadingEdited = false; ///< "pe"
    Range ByteRange; ///< "r8"
    Range CodePointRange; ///< "r32"
    Zorlin::List<Syllable> Syllables; ///< "syl"

    Zorlin::Property::Value ToValue() const;
    static TokenInfo FromValue(const Zorlin::Property::Value& value);

    static Zorlin::Property::Value ListToValue(const Zorlin::List<TokenInfo>& tokens);
    /// Empty for anything but an array.
    static Zorlin::List<TokenInfo> ListFromValue(const Zorlin::Property::Value& value);

    /// The texts of the syllables, joined.
    Zorlin::String GetReading() const;

    /// Replaces the syllables by those of a katakana reading, low on the first mora and high from then on.
    void SetReading(Zorlin::StringRef katakana);

    /// Turns a prediction's pitches and lengths into the edits that leave them as they are.
    void ClearProsody();

    /// Takes the word and its reading from a predicted token, dropping the user's edits.
    void SetFromPrediction(const Zorlin::Property::Value& prediction);
    void SetFromPrediction(const TokenInfo& prediction);

    /// Takes what is new in a predicted token, keeping those of the user's edits that still apply.
    void MergePrediction(const Zorlin::Property::Value& prediction);
    void MergePrediction(const TokenInfo& prediction);

    bool operator==(const TokenInfo&) const = default;
};

}
