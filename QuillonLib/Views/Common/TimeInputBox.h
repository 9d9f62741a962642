#pragma once

#include "ZorlinGUI/Controls/NumInput.h"

namespace Quillon {

/// The numeric input for a duration in seconds.
class TimeInputBox : public Zorlin::GUI::NumInput {
public:
    TimeInputBox();
};

}
