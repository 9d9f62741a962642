#pragma once

#include "Kantelo/Reading/Morpheme.h"

namespace Kantelo {

/// Gives a sound to what the dictionary could not read: kana as written, Latin letters by their names, and
/// punctuation as a pause. A run of punctuation makes one pause, held by its strongest sign.
void ReadUnknownWords(std::vector<Morpheme>& morphemes);

}
