#pragma once

#include "ZorlinCore/Text/String.h"

#include <cstdint>

// A packed version holds a.b.c.d as the decimal digits "abbccdd0", so that versions compare as numbers.
namespace Quillon {

/// That of the project in the top CMakeLists.txt.
extern const std::int64_t ProductVersion;

/// 10002110 gives "1.0.2.11".
Zorlin::String FormatVersion(std::int64_t packed);

/// Packs the leading numbers of the first four dotted parts. A part that is missing or has none counts as 0.
/// Throws Zorlin::InvalidFormatException for a number too large to pack.
std::int64_t PackVersion(Zorlin::StringRef text);

}
