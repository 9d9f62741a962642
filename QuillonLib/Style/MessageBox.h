#pragma once

#include "ZorlinCore/Text/StringRef.h"

namespace Zorlin::GUI {
class Frame;
}

namespace Quillon {

/// The caption of the product's message boxes.
inline constexpr Zorlin::StringRef ProductTitle = "Sprevik";

/// Returns when the user has closed the box. `owner` may be null.
void ShowErrorMessageBox(const Zorlin::GUI::Frame* owner, Zorlin::StringRef text);

}
