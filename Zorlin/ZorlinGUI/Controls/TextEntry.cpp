#include "ZorlinGUI/Controls/TextEntry.h"

#include "ZorlinGUI/Frames/GUIManager.h"

namespace Zorlin::GUI {

float GetEditLineHeight(const Ptr<const Font>& font)
{
    return font ? font->GetAscender() - font->GetDescender() : 0;
}

Ptr<ActionEventWithShortcutKey> CreateCommandAction(
    StringRef command, ActionEvent::Action action, ActionEvent::Predicate canExecute)
{
    const GUIManager& manager = GUIManager::GetInstance();
    return MakePtr<ActionEventWithShortcutKey>(command, manager.GetCommandLabel(command), std::move(action),
        std::move(canExecute), manager.GetShortcutKeys(command));
}

}
