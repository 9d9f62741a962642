#pragma once

#include "Kantelo/Reading/Morpheme.h"

namespace Kantelo {

/// Makes the sound changes between a numeral and what it counts: 三百 is サンビャク, 一本 イッポン and 二十日 ハツカ.
void ApplyCounterReadings(std::vector<Morpheme>& morphemes);

}
