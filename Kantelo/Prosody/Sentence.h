#pragma once

#include "Kantelo/Reading/Token.h"

namespace Kantelo {

/// Moras whose pitch rises at most once and falls at most once.
struct Phrase {
    std::vector<Mora*> moras;
    bool isQuestion = false;

    int Length() const { return static_cast<int>(moras.size()); }
    /// The last high mora, counted from 1. A phrase whose pitch never falls has it at its end.
    int Nucleus() const;
};

/// The phrases between two pauses.
struct BreathGroup {
    std::vector<Phrase> phrases;
    Pause pause = Pause::Brief; ///< The one that follows.
    Mora* pauseMora = nullptr; ///< Null where the text has no sign for it.

    int Length() const;
};

/// What is synthesised in one piece. It points into the tokens that it was made from.
struct Sentence {
    std::vector<BreathGroup> groups;

    int Length() const;
};

/// Groups the moras by their accents and pauses, and decides which vowels are devoiced. An endless sentence is cut
/// into pieces, so that neither memory nor the wait for the first sound grows with the text. Never empty.
std::vector<Sentence> BuildSentences(std::vector<Token>& tokens);

}
