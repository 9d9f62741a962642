#pragma once

#include "QuillonLib/Views/Dialogs/FixedDialog.h"
#include "ZorlinCore/Files/Path.h"

#include <memory>

namespace Quillon {

class ProjectEditor;

/// Shows a project's files and timing, and lets the user choose another presentation. The opener applies that choice.
class ProjectInfoDialog : public FixedDialog {
public:
    explicit ProjectInfoDialog(std::shared_ptr<ProjectEditor> editor);

    bool IsPptFileChanged = false; ///< Also when the user has chosen the same file again.
    Zorlin::Path NewPptFile;

private:
    Zorlin::Ptr<Widget> createPresentationRow();
    void changePptFile();

    const std::shared_ptr<ProjectEditor> m_editor;
    Zorlin::Ptr<Widget> m_presentationBox;
};

}
