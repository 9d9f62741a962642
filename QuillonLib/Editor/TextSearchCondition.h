#pragma once

#include "ZorlinCore/Text/String.h"

namespace Quillon {

enum class TextSearchRange { AllSlides, CurrentSlide };

struct TextSearchCondition {
    Zorlin::String Text; ///< An empty one finds nothing.
    TextSearchRange Range = TextSearchRange::AllSlides;
    bool IgnoreCase = false; ///< Of the letters A to Z only.

    bool operator==(const TextSearchCondition&) const = default;
};

}
