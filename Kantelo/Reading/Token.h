#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Kantelo {

/// Ordered from the weakest to the strongest.
enum class Pause { None, Brief, Comma, Sentence, Question };

/// The values travel as a token's "pos" and are stored in projects: add new ones at the end.
enum class PartOfSpeech {
    Symbol,
    Noun,
    ProperNoun,
    Pronoun,
    Numeral,
    Verb,
    Adjective,
    AdjectivalNoun,
    Adverb,
    Adnominal,
    Conjunction,
    Interjection,
    Particle,
    Auxiliary,
    Prefix,
    Suffix,
};

struct Phoneme {
    std::string_view symbol; ///< Refers to static text. Empty for the consonant of a mora that has none.
    double lengthFactor = 1;
    double start = 0; ///< Seconds from the beginning of the voice.
    double length = 0; ///< Seconds.
};

/// One beat of speech, or a pause.
struct Mora {
    std::string text; ///< Katakana; empty for a pause.
    Phoneme consonant;
    Phoneme vowel; ///< "a", "i", "u", "e", "o", or "N", "cl" or "pau", which take a vowel's place.
    Pause pause = Pause::None;
    PartOfSpeech partOfSpeech = PartOfSpeech::Symbol;
    bool startsWord = false;
    bool startsPhrase = false;
    bool high = false;
    bool devoiced = false;
    bool accentEdited = false;
    bool accentFlipped = false; ///< The user has made it the opposite of what the dictionary says.
    double intonationOffset = 0; ///< Asked for by the user, in steps of two semitones.
    double intonation = 0; ///< As spoken, in steps of two semitones from the narrator's mean.

    bool IsPause() const { return pause != Pause::None; }
    bool HasConsonant() const { return !consonant.symbol.empty(); }
};

/// Half-open.
struct Range {
    std::size_t begin = 0;
    std::size_t end = 0;

    bool operator==(const Range&) const = default;
};

/// A word as the user sees and edits it. The tokens of a text cover it without gaps.
struct Token {
    std::string text; ///< As typed.
    Range bytes;
    Range codePoints;
    PartOfSpeech partOfSpeech = PartOfSpeech::Symbol;
    bool readingEdited = false;
    std::vector<Mora> moras;
};

}
