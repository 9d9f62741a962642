#pragma once

#include "Kantelo/Prosody/Sentence.h"

#include <optional>

namespace Kantelo {

/// One sound of a sentence and its place in it: the common ground of the label writers.
struct Phone {
    std::string_view symbol;
    Mora* mora = nullptr; ///< Null for a silence that the text has no sign for.
    Phoneme* phoneme = nullptr; ///< Within the mora.
    const Phrase* phrase = nullptr; ///< Null for a silence.
    const BreathGroup* group = nullptr; ///< For a silence the one before it; null for the one that opens the sentence.
    int position = 0; ///< The mora's in its phrase, from 1.

    std::string label; ///< In the voice's full-context format.
    std::optional<double> seconds; ///< Overrules the length that the voice would choose.
    double pitch = 0; ///< Semitones above what the voice's own contour gives.

    bool IsSilence() const { return !phrase; }
    bool IsVowel() const { return phrase && phoneme == &mora->vowel; }
};

/// The sentence's phonemes, with a "pau" before the first breath group and after each.
std::vector<Phone> ListPhones(const Sentence& sentence);

/// The symbol `distance` phones from `index`, or `outside`.
std::string_view SymbolNear(
    const std::vector<Phone>& phones, std::size_t index, int distance, std::string_view outside);

}
