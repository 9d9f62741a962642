#pragma once

#include "ZorlinGUI/Widgets/ActionEventWithShortcutKey.h"

namespace Zorlin::GUI {

/// A menu's form of a built-in edit command. It has no keys of its own, and shows those registered for its name.
class SpecialShortcutKeyAction final : public ActionEventWithShortcutKey {
public:
    using ActionEventWithShortcutKey::ActionEventWithShortcutKey;

    String GetShortcutText() const override;
};

}
