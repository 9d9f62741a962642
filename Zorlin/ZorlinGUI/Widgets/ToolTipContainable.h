#pragma once

#include "ZorlinCore/Text/String.h"

namespace Zorlin::GUI {

enum class ToolTipPlacement {
    Below,
    Above,
    Left, ///< Not implemented.
    Right,
};

/// A second base of the widgets whose frame shows a tool tip while the pointer is over them.
class ToolTipContainable {
public:
    virtual ~ToolTipContainable() = default;

    String toolTipText; ///< Empty: no tool tip.
    ToolTipPlacement toolTipPlacement = ToolTipPlacement::Below;
};

}
