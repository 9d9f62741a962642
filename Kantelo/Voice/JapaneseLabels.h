#pragma once

#include "Kantelo/Voice/Phone.h"

namespace Kantelo {

/// The sentence for a Japanese voice (label format HTS_TTS_JPN), which chooses its own lengths and pitch.
std::vector<Phone> WriteJapaneseLabels(const Sentence& sentence);

}
