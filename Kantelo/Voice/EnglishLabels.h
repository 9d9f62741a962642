#pragma once

#include "Kantelo/Voice/Phone.h"

namespace Kantelo {

/// The sentence for an English voice (label format HTS_TTS_ENG), in the nearest English phones. Such a voice knows
/// neither mora timing nor pitch accent, so the phones carry their lengths and the whole melody.
std::vector<Phone> WriteEnglishLabels(const Sentence& sentence);

}
