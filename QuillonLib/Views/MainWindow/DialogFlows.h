#pragma once

#include "QuillonLib/Views/MainWindow/WindowFlow.h"

namespace Quillon {

class PresentationFlows;

/// Opens the dialogs of the menu commands, and applies what the user has chosen in them. Those about the project do
/// nothing while none is open.
class DialogFlows : public WindowFlow {
public:
    DialogFlows(MainWindow& window, PresentationFlows& presentation)
        : WindowFlow(window)
        , m_presentation(presentation)
    {
    }

    void ShowProjectInfoDialog();
    void ShowImportSettingDialog();
    void ShowBulkOperationDialog();
    void ShowPreferencesDialog();
    void ShowKeyShortcutsDialog();
    void ShowVersionDialog();

private:
    PresentationFlows& m_presentation;
};

}
