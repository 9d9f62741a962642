#pragma once

#include "QuillonLib/Views/Dialogs/FixedDialog.h"

#include <memory>

namespace Quillon {

class ProjectEditor;
class QlnImportSetting;
class QlnProject;

/// Edits a copy of an open project's import settings, which the opener applies however the dialog was closed.
class ImportSettingDialogToProject : public FixedDialog {
public:
    ImportSettingDialogToProject(
        const std::shared_ptr<ProjectEditor>& editor, const std::shared_ptr<QlnProject>& project);

    const std::shared_ptr<QlnImportSetting>& GetSetting() const { return m_setting; }

private:
    const std::shared_ptr<QlnImportSetting> m_setting;
};

}
