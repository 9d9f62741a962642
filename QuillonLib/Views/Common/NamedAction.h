#pragma once

#include "ZorlinCore/Text/StringRef.h"

namespace Zorlin::GUI {
class Widget;
}

namespace Quillon {

/// Runs the action of that name that the widget or its nearest ancestor has registered, as its menu item would.
/// Nothing happens when there is none, or when it is disabled.
void RunNamedAction(const Zorlin::GUI::Widget& widget, Zorlin::StringRef name);

}
