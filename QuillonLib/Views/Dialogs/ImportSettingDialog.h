#pragma once

#include "QuillonLib/Views/Dialogs/FixedDialog.h"

#include <memory>

namespace Quillon {

class ProjectEditor;
class QlnProject;

/// Comes between reading a presentation and using its project. The import goes on when the modal result is Confirmed.
class ImportSettingDialog : public FixedDialog {
public:
    /// Under which the opener stores the project's import settings in the preferences, for the next import.
    static constexpr Zorlin::StringRef LastSettingsKey = "LastImportSettings";

    /// Gives the project the settings of the last import at once, and lets the user edit them in place.
    ImportSettingDialog(const std::shared_ptr<ProjectEditor>& editor, const std::shared_ptr<QlnProject>& project);
};

}
