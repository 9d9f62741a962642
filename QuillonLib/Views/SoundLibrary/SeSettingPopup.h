#pragma once

#include "QuillonLib/Views/Common/EventConnections.h"
#include "ZorlinGUI/Frames/PopupPanel.h"

#include <memory>

namespace Zorlin::GUI {
class TextBox;
}

namespace Quillon {

class AudioSelectButton;
class ProjectEditor;
class QlnLabelItemListLayoutPanel;
class QlnScript;

/// Edits the sound effect of one script block. Its changes join the undo step that is open when it is shown; only the
/// choice of another sound begins a new one.
class SeSettingPopup : public Zorlin::GUI::PopupPanel {
public:
    /// Throws Zorlin::InvalidArgumentException when either is empty.
    SeSettingPopup(std::shared_ptr<QlnScript> script, std::shared_ptr<ProjectEditor> editor);

private:
    void addSoundRows(QlnLabelItemListLayoutPanel& form);
    void addWaitRow(QlnLabelItemListLayoutPanel& form);
    void addVolumeRow(QlnLabelItemListLayoutPanel& form);
    void addRemoveRow(QlnLabelItemListLayoutPanel& form);
    void refresh();
    void changeVolume(float volume);
    void showPicker();

    std::shared_ptr<QlnScript> m_script;
    std::shared_ptr<ProjectEditor> m_editor;
    Zorlin::Ptr<Zorlin::GUI::TextBox> m_notice;
    Zorlin::Ptr<AudioSelectButton> m_selectButton;
    EventConnections m_connections;
};

}
