#include "QuillonLib/Views/MainWindow/DialogFlows.h"

#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Views/Dialogs/BulkOperationDialog.h"
#include "QuillonLib/Views/Dialogs/ImportSettingDialogToProject.h"
#include "QuillonLib/Views/Dialogs/KeyMapDialog.h"
#include "QuillonLib/Views/Dialogs/PreferencesDialog.h"
#include "QuillonLib/Views/Dialogs/ProjectInfoDialog.h"
#include "QuillonLib/Views/Dialogs/VersionDialog.h"
#include "QuillonLib/Views/MainWindow/CurrentProject.h"
#include "QuillonLib/Views/MainWindow/MainWindow.h"
#include "QuillonLib/Views/MainWindow/PresentationFlows.h"

namespace Quillon {

using namespace Zorlin;

void DialogFlows::ShowProjectInfoDialog()
{
    const auto editor = CurrentEditor();
    if (!editor)
        return;
    const auto dialog = MakePtr<ProjectInfoDialog>(editor);
    showDialog(dialog, [this, editor, dialog](int) {
        if (!dialog->IsPptFileChanged)
            return;
        editor->UpdatePPTFile(dialog->NewPptFile);
        window().UpdateTitle();
        m_presentation.SyncPptx(PresentationFlows::Confirmation::Skip);
    });
}

void DialogFlows::ShowImportSettingDialog()
{
    const auto editor = CurrentEditor();
    if (!editor)
        return;
    const auto dialog = MakePtr<ImportSettingDialogToProject>(editor, editor->GetProject());
    showDialog(dialog, [editor, dialog](int) {
        editor->BeginEditGroup();
        editor->ChangeImportSetting(dialog->GetSetting());
    });
}

void DialogFlows::ShowBulkOperationDialog()
{
    if (const auto editor = CurrentEditor())
        showDialog(MakePtr<BulkOperationDialog>(editor, BulkOperationMode::Narrator));
}

void DialogFlows::ShowPreferencesDialog()
{
    // The dialog hands each change to the store at once; what the user has set there is kept once it closes, also
    // when the program does not end well.
    showDialog(MakePtr<PreferencesDialog>(), [](int) { CurrentPreferences().SaveAndTell(); });
}

void DialogFlows::ShowKeyShortcutsDialog()
{
    // As the preferences: the keys are kept once the dialog closes, not only at the end.
    showDialog(MakePtr<KeyMapDialog>([this] { window().ApplyShortcutSettings(); }),
        [](int) { MainWindow::SaveShortcutKeys(); });
}

void DialogFlows::ShowVersionDialog()
{
    showDialog(MakePtr<VersionDialog>());
}

}
