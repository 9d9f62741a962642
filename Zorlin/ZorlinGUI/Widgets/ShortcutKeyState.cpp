#include "ZorlinGUI/Widgets/ShortcutKeyState.h"

#include <algorithm>

namespace Zorlin::GUI {

namespace {

bool isModifier(const ShortcutKey& key)
{
    return key.key == VirtualKey::Shift || key.key == VirtualKey::Ctrl || key.key == VirtualKey::Alt;
}

}

ShortcutKeyState::Result ShortcutKeyState::ProcessKey(const ShortcutKey& key)
{
    // Reaching for the modifier of a sequence's next key must not break the sequence.
    if (!m_pendingKeys.IsEmpty() && isModifier(key))
        return Result::NoMatch;

    const ActionList tried = m_pendingKeys.IsEmpty() ? actions : m_candidateActions;
    KeySequence typed = std::exchange(m_pendingKeys, {});
    typed.Add(key);
    m_candidateActions.clear();

    Result result = Result::NoMatch;
    ActionList continued;
    ActionList completed;
    for (const auto& action : tried) {
        const Result outcome = match(*action, typed);
        if (outcome == Result::NoMatch)
            continue;
        (outcome == Result::Completed ? completed : continued).Add(action);
        result = outcome;
    }
    if (result == Result::Continued) {
        m_pendingKeys = std::move(typed);
        m_candidateActions = std::move(continued);
    }

    // Last, because an action may change or destroy this state.
    for (const auto& action : completed)
        action->Execute();
    return result;
}

bool ShortcutKeyState::Matches(const ShortcutKey& key) const
{
    if (!m_pendingKeys.IsEmpty() && isModifier(key))
        return false;
    KeySequence typed = m_pendingKeys;
    typed.Add(key);
    const ActionList& tried = m_pendingKeys.IsEmpty() ? actions : m_candidateActions;
    return std::ranges::any_of(tried, [&](const auto& action) { return match(*action, typed) != Result::NoMatch; });
}

ShortcutKeyState::Result ShortcutKeyState::match(
    const ActionEventWithShortcutKey& action, const KeySequence& typed) const
{
    if (action.keySequences.Contains(typed))
        return Result::Completed;
    const auto beginsWithTyped
        = [&](const KeySequence& keys) { return std::ranges::mismatch(typed, keys).in1 == typed.end(); };
    return std::ranges::any_of(action.keySequences, beginsWithTyped) ? Result::Continued : Result::NoMatch;
}

}
