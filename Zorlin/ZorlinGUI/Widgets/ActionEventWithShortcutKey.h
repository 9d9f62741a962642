#pragma once

#include "ZorlinGUI/Widgets/ActionEvent.h"
#include "ZorlinGUI/Widgets/ShortcutKey.h"

namespace Zorlin::GUI {

/// A command that the keyboard can run.
class ActionEventWithShortcutKey : public ActionEvent {
public:
    ActionEventWithShortcutKey(StringRef name, StringRef text, Action action, Predicate canExecute = {});
    ActionEventWithShortcutKey(
        StringRef name, StringRef text, Action action, Predicate canExecute, List<KeySequence> sequences);
    /// With one sequence, or none when `keys` is null; this suits GUIManager::GetShortcutKeys.
    ActionEventWithShortcutKey(
        StringRef name, StringRef text, Action action, Predicate canExecute, const KeySequence* keys);

    /// The first sequence as text; empty without one.
    virtual String GetShortcutText() const;

    /// Any of them runs the command.
    List<KeySequence> keySequences;
};

using ActionList = List<Ptr<ActionEventWithShortcutKey>>;

/// The first action of that name, or null.
Ptr<ActionEventWithShortcutKey> FindActionByName(const ActionList& actions, StringRef name);

}
