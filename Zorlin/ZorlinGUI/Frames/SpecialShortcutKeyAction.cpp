/*
 * Looks the shortcut text up by the action's name at each call, and gives an empty text when no
 * keys are registered.
 */
#include "ZorlinGUI/Frames/SpecialShortcutKeyAction.h"

#include "ZorlinGUI/Frames/GUIManager.h"

namespace Zorlin::GUI {

String SpecialShortcutKeyAction::GetShortcutText() const
{
    const KeySequence* keys = GUIManager::GetInstance().GetShortcutKeys(GetName());
    return keys ? ShortcutKey::ListToString(*keys) : String();
}

}
