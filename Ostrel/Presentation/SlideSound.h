#pragma once

#include "ZorlinCore/List.h"
#include "ZorlinCore/Text/String.h"

#include <cstdint>

namespace Ostrel {

/// A sound that slides play of their own, with their transition or an effect, as the file keeps it.
struct SlideSound {
    /// Names the sound within the file.
    Zorlin::String Name;
    /// Empty when the file's sound could not be read: larger than a part that the deck's reader reads, or damaged.
    Zorlin::String Bytes;
    /// Of the sound in the file, in bytes, read or not.
    std::uint64_t Size = 0;
    /// Whether the sound could not be unpacked from the file though it is not too large to read.
    bool IsDamaged = false;
    /// Those that play it, from 1 and counting hidden slides, in order.
    Zorlin::List<int> SlideNumbers;
};

}
