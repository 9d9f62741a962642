#pragma once

#include "Kantelo/Reading/Morpheme.h"

namespace Kantelo {

/// The numerals that say `number` (ASCII digits with an optional ".", after an optional "-", "¥" or "$"):
/// "1200" is 千, 二 and 百.
/// A number with a leading zero, or too long to have a name, is said digit by digit.
std::vector<Morpheme> SpellNumber(std::string_view number);

/// Groups each run of numerals into accent phrases, and gives those their accents.
void PhraseNumerals(std::vector<Morpheme>& morphemes);

bool IsNumeral(const Morpheme& morpheme);

}
