/*
 * Shows the import settings panel on a copy of a project's settings, made by a round trip through
 * ToValue() and FromValue(). The project's own object is not touched here, and
 * project->ImportSetting must not be null.
 */
#include "QuillonLib/Views/Dialogs/ImportSettingDialogToProject.h"

#include "QuillonLib/Model/QlnImportSetting.h"
#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Views/Common/QlnLabelItemListLayoutPanel.h"
#include "QuillonLib/Views/Dialogs/DialogParts.h"
#include "QuillonLib/Views/Panels/ImportSettingPanel.h"
#include "ZorlinGUI/Controls/Label.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float LabelItemGap = 40;

}

ImportSettingDialogToProject::ImportSettingDialogToProject(
    const std::shared_ptr<ProjectEditor>&, const std::shared_ptr<QlnProject>& project)
    : FixedDialog("ImportSettingDialogToProject", "読み込み設定")
    , m_setting(QlnImportSetting::FromValue(project->ImportSetting->ToValue()))
{
    const auto form = MakePtr<QlnLabelItemListLayoutPanel>(LabelItemGap, 0);
    form->AddItem(MakePtr<Label>("プレゼンテーションの同期やセリフのリセット時の動作を設定します"));
    form->AddItem(MakePtr<ImportSettingPanel>(m_setting));
    // The button only closes the window and sets no modal result, so the opener cannot tell it
    // from closing by the title bar.
    form->AddWideItem(MakeDialogButton(
        "closeButton", "閉じる", [this] { Close(); }, Button::Style::Primary));
    setContent(form);
}

}
