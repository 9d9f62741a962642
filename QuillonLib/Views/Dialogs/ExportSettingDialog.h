#pragma once

#include "QuillonLib/Views/Common/EventConnections.h"
#include "QuillonLib/Views/Dialogs/FixedDialog.h"
#include "QuillonLib/Views/Dialogs/VideoTemplateFiles.h"

#include <memory>

namespace Zorlin::GUI {
class ColoredLabel;
}

namespace Quillon {

class ExportContainerFormat;
class ProjectEditor;

/// Asks for the quality of a recording. The public fields hold the answer when the modal result is Confirmed.
class ExportSettingDialog : public FixedDialog {
public:
    explicit ExportSettingDialog(std::shared_ptr<ProjectEditor> editor);

    /// With its formats and their bit rates chosen.
    const std::shared_ptr<ExportContainerFormat> ContainerFormat;
    int VideoWidth = 0; ///< Pixels, and possibly an odd number.
    int VideoHeight = 0;

private:
    void updateDurationNote();
    Zorlin::Ptr<Widget> createBottomRow();
    void updateTemplateList();
    void onCustomButton();
    void onExport();
    void warn(Zorlin::StringRef text) const;

    const std::shared_ptr<ProjectEditor> m_editor;
    const Zorlin::Ptr<Zorlin::GUI::ColoredLabel> m_durationNote;
    const Zorlin::Ptr<VideoTemplateList> m_templateList;
    Zorlin::String m_selectedTemplateName;
    VideoTemplateLoader m_loader;
    EventConnections m_connections; ///< Last, so that the calls end before the other members go.
};

}
