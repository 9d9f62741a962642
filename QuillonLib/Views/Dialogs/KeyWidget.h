#pragma once

#include "ZorlinGUI/Widgets/Widget.h"

namespace Quillon {

class KeyMapDialog;

/// The field for the key of one command. What is pressed in it is registered when it loses the focus.
class KeyWidget : public Zorlin::GUI::Widget {
public:
    KeyWidget(KeyMapDialog& dialog, Zorlin::StringRef command);

    /// The GUI manager has other keys for the command now.
    Zorlin::Event<> KeysCommitted;

    /// Shows or hides the dialog's balloon for the keys in the field.
    void CheckDuplicate();
    /// Registers the keys in the field or, when another command has them, drops them.
    void CommitKeys();
    /// Takes the registered keys again.
    void ReloadKeys();

    /// That of the keys in the field.
    Zorlin::String GetText() const override { return Zorlin::GUI::ShortcutKey::ListToString(m_keys); }

    void CreateSkinElements() override;
    void UpdateSkinElements() override;

private:
    void handleKeyDown(Zorlin::GUI::KeyEventArg& event);
    Zorlin::GUI::KeySequence getRegisteredKeys() const;
    /// Empty when the keys in the field are free.
    Zorlin::String findOtherCommand() const;

    KeyMapDialog& m_dialog;
    const Zorlin::String m_command;
    Zorlin::GUI::KeySequence m_keys;
};

}
