#pragma once

#include "Tests/Fuzz/Fuzzer.h"

namespace Fuzzing {

// Mostly changes one value of the tree; now and then, and for a text that is no JSON, its bytes.
Zorlin::String MutateJson(Zorlin::StringRef text, Random& random);

}
