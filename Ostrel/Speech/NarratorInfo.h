#pragma once

#include "ZorlinCore/Graphics/Color.h"
#include "ZorlinCore/List.h"
#include "ZorlinCore/Ptr.h"
#include "ZorlinCore/Text/String.h"

namespace Zorlin {
class DrawableBitmap;
}

namespace Ostrel::Kantelo {

struct EmotionInfo {
    Zorlin::String Name; ///< For the user.
    Zorlin::String Key; ///< The member of a request's "emotions".

    bool operator==(const EmotionInfo&) const = default;
};

/// A voice file that the speech program could not use, and why, in the system's words.
struct LeftOutVoiceInfo {
    Zorlin::String File;
    Zorlin::String Reason;
};

/// A voice of the speech program. Copies share the icon, so they are made on the GUI thread only.
struct NarratorInfo {
    Zorlin::String Name;
    Zorlin::Color Color{0, 0, 0, 1};
    Zorlin::List<EmotionInfo> Emotions;
    Zorlin::Ptr<Zorlin::DrawableBitmap> Icon; ///< May be empty.
};

}
