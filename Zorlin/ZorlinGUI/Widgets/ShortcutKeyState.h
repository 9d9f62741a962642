#pragma once

#include "ZorlinGUI/Widgets/ActionEventWithShortcutKey.h"

namespace Zorlin::GUI {

/// Matches typed keys against the key sequences of a list of actions. A started sequence waits without a time limit.
class ShortcutKeyState {
public:
    enum class Result { NoMatch, Continued, Completed };

    /// Runs every action whose sequence the key completes. The last match decides the result, and a disabled action
    /// still counts as one.
    Result ProcessKey(const ShortcutKey& key);
    /// Whether ProcessKey would match the key, without running anything.
    bool Matches(const ShortcutKey& key) const;

    /// In order of priority.
    ActionList actions;

private:
    Result match(const ActionEventWithShortcutKey& action, const KeySequence& typed) const;

    KeySequence m_pendingKeys;
    ActionList m_candidateActions;
};

}
