#pragma once

#include "ZorlinCore/List.h"
#include "ZorlinCore/Text/String.h"

namespace Quillon::KanteloModel {

/// The morae of a katakana reading: each a character with the small kana that follow it. A long-vowel mark becomes the
/// vowel that it lengthens. Invalid UTF-8 has none.
Zorlin::List<Zorlin::String> SplitMoras(Zorlin::StringRef katakana);

/// Appends the phonemes of a mora, as Open JTalk names them; "sil" and "pau" give themselves. False for an unknown one.
bool MoraToPhonemes(Zorlin::StringRef mora, Zorlin::List<Zorlin::String>& phonemes);

/// The text with its hiragana as katakana. `isReading` tells whether it then holds only katakana and long-vowel marks.
Zorlin::String ToKatakanaReading(Zorlin::StringRef text, bool& isReading);

}
