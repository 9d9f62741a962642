/*
 * Gives a project the import settings kept in the preferences and shows a panel that edits them.
 * The panel is handed the project's own settings object, so nothing has to be copied back and the
 * button only confirms. When there is no narrator, the form shows a warning but can still be
 * confirmed.
 */
#include "QuillonLib/Views/Dialogs/ImportSettingDialog.h"

#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Model/QlnImportSetting.h"
#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Speech/KanteloController.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "QuillonLib/Views/Common/QlnLabelItemListLayoutPanel.h"
#include "QuillonLib/Views/Dialogs/DialogParts.h"
#include "QuillonLib/Views/Panels/ImportSettingPanel.h"
#include "ZorlinGUI/Controls/ColoredLabel.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float LabelItemGap = 40;

std::shared_ptr<QlnImportSetting> loadLastSettings(const ProjectEditor& editor)
{
    const Property::Value& settings = QuillonApplication::GetInstance().GetPreferences().Settings;
    try {
        return QlnImportSetting::FromValue(settings[ImportSettingDialog::LastSettingsKey], editor.GetNotifyReceiver());
    } catch (const std::exception& exception) {
        // Only a finished import replaces the stored value, so a damaged one would prevent every import.
        ZORLIN_LOG_EXCEPTION(exception);
        // An empty value stands in for the damaged one, so the dialog opens with the settings that
        // FromValue() makes of nothing.
        return QlnImportSetting::FromValue({}, editor.GetNotifyReceiver());
    }
}

bool hasNarrators()
{
    const auto& controller = QuillonApplication::GetInstance().SpeechController;
    // A missing speech controller counts as having no narrators.
    return controller && !controller->GetNarrators().IsEmpty();
}

}

ImportSettingDialog::ImportSettingDialog(
    const std::shared_ptr<ProjectEditor>& editor, const std::shared_ptr<QlnProject>& project)
    : FixedDialog("ImportSettingDialog", "読み込み設定")
{
    // Has to come before the panel is made, since the panel receives this pointer. The project
    // keeps the new settings even if the dialog is closed without the button.
    project->ImportSetting = loadLastSettings(*editor);

    const auto form = MakePtr<QlnLabelItemListLayoutPanel>(LabelItemGap, 0);
    form->AddItem(MakePtr<Label>("読み込み時に最初に設定するナレーターを選択してください"));
    if (!hasNarrators()) {
        const auto warning
            = MakePtr<ColoredLabel>("※ 有効なナレーターがありません。このまま「読み込み」をクリックしてください。");
        warning->SetName("noNarratorLabel");
        warning->SetColor(GetQuillonGUIStyle()->EmphasisColor);
        form->AddItem(warning);
    }
    form->AddItem(MakePtr<ImportSettingPanel>(project->ImportSetting));
    form->AddWideItem(MakeDialogButton(
        "importButton", "読み込み", [this] { confirm(); }, Button::Style::Primary));
    setContent(form);
}

}
