// The keys and labels of commands, and the built-in edit actions.

#include "ZorlinGUI/Frames/GUIManager.h"
#include "ZorlinGUI/Frames/SpecialShortcutKeyAction.h"

#include <algorithm>

namespace Zorlin::GUI {

namespace {

using Kind = GUIManager::SpecialShortcutKeys;

struct BuiltInCommand {
    StringRef name;
    ShortcutKey key;
    StringRef label;
};

constexpr ShortcutKey withCtrl(int key)
{
    return ShortcutKey(key, true);
}

constexpr BuiltInCommand BuiltInCommands[]{
    {"Delete", ShortcutKey(VirtualKey::Delete), "削除"},
    {"Undo", withCtrl('Z'), "元に戻す"},
    {"Redo", withCtrl('Y'), "やり直し"},
    {"Copy", withCtrl('C'), "コピー"},
    {"Paste", withCtrl('V'), "貼り付け"},
    {"Cut", withCtrl('X'), "切り取り"},
    {"SelectAll", withCtrl('A'), "すべて選択"},
};

struct EditCommand {
    Kind kind;
    StringRef name;
    void (*send)(Widget&);
};

template <auto operation, auto initialEvent>
void send(Widget& widget)
{
    auto event = initialEvent;
    (widget.*operation)(event);
}

constexpr EditCommand EditCommands[]{
    {Kind::Undo, "Undo", send<&Widget::OnUndo, HandleEventArg{}>},
    {Kind::Redo, "Redo", send<&Widget::OnRedo, HandleEventArg{}>},
    {Kind::Copy, "Copy", send<&Widget::OnCopy, CopyEventArg{}>},
    {Kind::Cut, "Cut", send<&Widget::OnCopy, CopyEventArg{.cut = true}>},
    {Kind::Paste, "Paste", send<&Widget::OnPaste, PasteEventArg{}>},
};

}

void GUIManager::registerBuiltInCommands()
{
    for (const BuiltInCommand& command : BuiltInCommands) {
        SetShortcutKey(command.name, command.key);
        m_commandLabels.emplace(command.name, command.label);
    }
    for (const EditCommand& command : EditCommands) {
        const auto sendToFocus = [this, &command] {
            if (Widget* target = GetKeyboardTarget())
                command.send(*target);
        };
        m_specialActions.actions.Add(MakePtr<ActionEventWithShortcutKey>(command.name, GetCommandLabel(command.name),
            sendToFocus, ActionEvent::Predicate(), GetShortcutKeys(command.name)));
    }
}

bool GUIManager::SetShortcutKey(StringRef command, const ShortcutKey& key)
{
    SetShortcutKeys(command, {key});
    return true;
}

void GUIManager::SetShortcutKeys(StringRef command, const KeySequence& keys)
{
    m_commandKeys[command] = keys;
}

const KeySequence* GUIManager::GetShortcutKeys(StringRef command) const
{
    const auto found = m_commandKeys.find(command);
    return found == m_commandKeys.end() ? nullptr : &found->second;
}

String GUIManager::GetCommandLabel(StringRef command) const
{
    const auto found = m_commandLabels.find(command);
    return found == m_commandLabels.end() ? String() : found->second;
}

String GUIManager::FindCommandByShortcutKeys(const KeySequence& keys, const List<String>& excluded) const
{
    if (keys.IsEmpty() || std::ranges::count(keys, VirtualKey::None, &ShortcutKey::key) > 0)
        return {};
    for (const auto& [command, commandKeys] : m_commandKeys) {
        if (commandKeys == keys && !excluded.Contains(command))
            return command;
    }
    return {};
}

ShortcutKey GUIManager::ResolveShortcutKey(const ShortcutKey& key) const
{
    constexpr ShortcutKey DesktopRedoKey('Z', /*withCtrl=*/true, /*withShift=*/true);
    if (key != DesktopRedoKey
        || std::ranges::any_of(m_commandKeys, [&](const auto& command) { return command.second.Contains(key); }))
        return key;
    // A Redo without a key has "no key" as its only one, which must not be what this key stands for.
    const KeySequence* redo = GetShortcutKeys("Redo");
    return redo && redo->Count() == 1 && redo->front().key != VirtualKey::None ? redo->front() : key;
}

bool GUIManager::ApplyShortcutKeysToAction(StringRef actionName, StringRef command)
{
    const auto action = FindActionByName(m_specialActions.actions, actionName);
    if (!action)
        return false;
    action->keySequences.clear();
    if (const KeySequence* keys = GetShortcutKeys(command))
        action->keySequences.Add(*keys);
    return true;
}

Ptr<ActionEventWithShortcutKey> GUIManager::CreateSpecialShortcutKeyAction(
    Widget* widget, SpecialShortcutKeys kind, ActionEvent::Predicate canExecute) const
{
    const EditCommand* command = std::ranges::find(EditCommands, kind, &EditCommand::kind);
    if (command == std::end(EditCommands))
        return nullptr;
    const auto sendToWidget = [widget, command] {
        if (widget)
            command->send(*widget);
    };
    return MakePtr<SpecialShortcutKeyAction>(
        command->name, GetCommandLabel(command->name), sendToWidget, std::move(canExecute));
}

}
