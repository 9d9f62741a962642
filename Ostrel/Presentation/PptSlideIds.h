#pragma once

#include "ZorlinCore/List.h"
#include "ZorlinCore/Text/StringRef.h"

#include <cstdint>

namespace Ostrel {

/// The ids of the slides, in their order, from the "PowerPoint Document" stream of a ".ppt" file.
/// A damaged stream gives those that can be found.
Zorlin::List<std::uint32_t> ReadPptSlideIds(Zorlin::StringRef documentStream);

}
