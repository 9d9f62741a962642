#pragma once

#include "QuillonLib/Capture/ExportBitrate.h"
#include "QuillonLib/Views/Dialogs/FixedDialog.h"
#include "QuillonLib/Views/Dialogs/VideoTemplateFiles.h"

namespace Zorlin::GUI {
class Button;
class NumInput;
class TextBox;
}

namespace Quillon {

class CustomTemplateDockListPanel;
class QlnDockItemListPanel;

/// Edits the user's video templates, and writes their file when its window closes.
class CustomTemplateSettingDialog : public FixedDialog {
public:
    explicit CustomTemplateSettingDialog(Zorlin::StringRef preselectedName);

private:
    using BitrateBox = Zorlin::GUI::SelectBox<ExportBitrate>;

    Zorlin::Ptr<QlnDockItemListPanel> createOperationPanel();
    void loadTemplates(Zorlin::String preselectedName);
    void saveCustomTemplates() const;
    void updateUiState();

    void onAddTemplate();
    void onRemoveTemplate();
    void onUpdateTemplate();
    void warn(Zorlin::StringRef text) const;
    void refuseName(Zorlin::StringRef reason);

    Zorlin::String createNewTemplateName(Zorlin::StringRef base) const;
    bool isTemplateNameUsed(Zorlin::StringRef name, const VideoTemplate* excluded) const;

    const Zorlin::Ptr<CustomTemplateDockListPanel> m_listPanel;
    VideoTemplateList& m_box;
    Zorlin::Ptr<Zorlin::GUI::TextBox> m_nameBox;
    Zorlin::Ptr<Zorlin::GUI::TextBox> m_descBox;
    Zorlin::Ptr<Zorlin::GUI::NumInput> m_heightInput;
    Zorlin::Ptr<BitrateBox> m_videoBitrateBox;
    Zorlin::Ptr<BitrateBox> m_audioBitrateBox;
    Zorlin::Ptr<Zorlin::GUI::Button> m_updateButton;

    VideoTemplates m_builtinTemplates; ///< Only for their names, which are taken.
    bool m_isLoaded = false; ///< Until then the list says nothing about the user's file, and must not replace it.
    LoadedVideoTemplates m_loaded;
    VideoTemplateLoader m_loader;
};

}
