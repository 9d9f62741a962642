#pragma once

#include "Kantelo/Reading/Token.h"

namespace Kantelo {

/// The moras of a reading in hiragana or katakana. "ー" repeats the vowel before it, or `vowelBefore` at the start.
/// The dictionary's mark "’" devoices the mora before it. Other characters are skipped.
std::vector<Mora> SplitMoras(std::string_view reading, std::string_view vowelBefore = {});

/// The mora with that consonant and the vowel of `mora`: "ホ" with "p" is "ポ". Unchanged where there is none.
Mora WithConsonant(const Mora& mora, std::string_view consonant);

Mora MakePause(Pause pause);

std::string ReadingOf(const std::vector<Mora>& moras);

}
