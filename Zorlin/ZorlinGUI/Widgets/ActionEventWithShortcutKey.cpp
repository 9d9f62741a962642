#include "ZorlinGUI/Widgets/ActionEventWithShortcutKey.h"

namespace Zorlin::GUI {

ActionEventWithShortcutKey::ActionEventWithShortcutKey(
    StringRef name, StringRef text, Action action, Predicate canExecute)
    : ActionEvent(name, text, std::move(action), std::move(canExecute))
{
}

ActionEventWithShortcutKey::ActionEventWithShortcutKey(
    StringRef name, StringRef text, Action action, Predicate canExecute, List<KeySequence> sequences)
    : ActionEvent(name, text, std::move(action), std::move(canExecute))
    , keySequences(std::move(sequences))
{
}

ActionEventWithShortcutKey::ActionEventWithShortcutKey(
    StringRef name, StringRef text, Action action, Predicate canExecute, const KeySequence* keys)
    : ActionEvent(name, text, std::move(action), std::move(canExecute))
{
    if (keys)
        keySequences.Add(*keys);
}

String ActionEventWithShortcutKey::GetShortcutText() const
{
    return keySequences.IsEmpty() ? String() : ShortcutKey::ListToString(keySequences.front());
}

Ptr<ActionEventWithShortcutKey> FindActionByName(const ActionList& actions, StringRef name)
{
    const auto found = std::ranges::find_if(actions, [&](const auto& action) { return action->GetName() == name; });
    return found == actions.end() ? nullptr : *found;
}

}
