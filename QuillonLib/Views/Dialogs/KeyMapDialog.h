#pragma once

#include "QuillonLib/Views/Dialogs/FixedDialog.h"
#include "ZorlinCore/Files/Path.h"

#include <functional>
#include <map>

namespace Zorlin::GUI {
class DockContainerSinglePanel;
}

namespace Quillon {

class KeyWidget;
class QlnDockItemListPanel;
class WarningMessagePanel;

/// Edits the command keys that the GUI manager keeps. Every accepted change is live at once.
class KeyMapDialog : public FixedDialog {
public:
    /// `applyShortcutSettings` is called after each change, to give the actions their new keys.
    explicit KeyMapDialog(std::function<void()> applyShortcutSettings);

    /// Shows the balloon at the field, naming the other command. A null field hides it.
    void ShowDuplicateWarning(const KeyWidget* field, Zorlin::StringRef message, Zorlin::StringRef otherCommand);

    void SaveKeySettings();
    void LoadKeySettings();
    void ResetKeySettings();

private:
    Zorlin::Ptr<QlnDockItemListPanel> createCommandList();
    void addCommandRow(QlnDockItemListPanel& list, Zorlin::StringRef command, Zorlin::StringRef label);
    void addMenu();
    void resetFocusedField();
    bool confirmOverwriting(Zorlin::StringRef question) const;
    void applyKeySettings(const Zorlin::Path& file);

    const std::function<void()> m_applyShortcutSettings;
    std::map<Zorlin::String, Zorlin::String> m_labels;
    Zorlin::List<Zorlin::Ptr<KeyWidget>> m_fields;
    Zorlin::Ptr<Zorlin::GUI::DockContainerSinglePanel> m_container;
    Zorlin::Ptr<WarningMessagePanel> m_warningPanel;
};

}
