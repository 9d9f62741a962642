/*
 * Walks from the widget up through its parents to the first action of the name.
 */
#include "QuillonLib/Views/Common/NamedAction.h"

#include "ZorlinGUI/Widgets/Widget.h"

namespace Quillon {

using namespace Zorlin::GUI;

void RunNamedAction(const Widget& widget, Zorlin::StringRef name)
{
    for (const Widget* owner = &widget; owner; owner = owner->GetParent()) {
        if (const auto action = FindActionByName(owner->GetShortcutActions(), name)) {
            action->Execute();
            // An ancestor's action of the same name must not run as well.
            return;
        }
    }
}

}
