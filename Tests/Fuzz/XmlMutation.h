#pragma once

#include "Tests/Fuzz/Fuzzer.h"

namespace Fuzzing {

// Mostly changes one element or attribute; now and then, and for a text that is no XML, its bytes.
Zorlin::String MutateXml(Zorlin::StringRef text, Random& random);

}
