#pragma once

#include "ZorlinCore/List.h"
#include "ZorlinCore/Text/String.h"

namespace Ostrel {

/// A sound that slides play of their own, with their transition or an effect, as the file keeps it.
struct SlideSound {
    /// Names the sound within the file.
    Zorlin::String Name;
    Zorlin::String Bytes;
    /// Those that play it, from 1 and counting hidden slides, in order.
    Zorlin::List<int> SlideNumbers;
};

}
