#pragma once

#include "ZorlinCore/List.h"
#include "ZorlinCore/Text/String.h"

#include <cstdint>

namespace Ostrel {

/// A sound that slides play of their own, with their transition or an effect, as the file keeps it.
struct SlideSound {
    /// Names the sound within the file.
    Zorlin::String Name;
    /// Of the sound in the file, in bytes. Its bytes are read one sound at a time
    /// (PowerPointPresentation::ReadSoundOfItsOwn), so that a deck of many sounds never holds them all at once.
    std::uint64_t Size = 0;
    /// Those that play it, from 1 and counting hidden slides, in order.
    Zorlin::List<int> SlideNumbers;
};

}
