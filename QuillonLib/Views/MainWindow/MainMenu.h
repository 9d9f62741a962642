#pragma once

#include "ZorlinCore/Files/Path.h"
#include "ZorlinGUI/Controls/MenuItem.h"
#include "ZorlinGUI/Widgets/ActionEventWithShortcutKey.h"

namespace Quillon {

/// The items of the main window's menu bar, made of its commands.
Zorlin::GUI::MenuItemList CreateMainMenu(
    const Zorlin::GUI::ActionList& commands, std::function<void(const Zorlin::Path&)> openRecentProject);

}
