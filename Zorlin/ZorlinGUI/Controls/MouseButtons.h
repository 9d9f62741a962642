#pragma once

#include "ZorlinGUI/Native/EventArgs.h"

namespace Zorlin::GUI {

/// A release can get lost, as when a dialog opens during a drag. So a move for which this is false ends a drag too.
constexpr bool IsAnyButtonDown(const MouseEventArg& event)
{
    return event.left || event.right || event.middle;
}

}
