#pragma once

#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/Text/String.h"

namespace Zorlin {

/// One face of a font file.
struct FontInfo {
    /// The full name in Japanese, or else the family name.
    String displayName;
    String familyName;
    String styleName;
    Path path;
    int faceIndex = 0;
};

}
