/*
 * Fills a form with the project's file paths and its report, and lets the user pick another
 * presentation. Picking changes nothing in the project: the choice is left in IsPptFileChanged and
 * NewPptFile, and the dialog closes so that the opener can read them. Without a project the form
 * stays empty.
 */
#include "QuillonLib/Views/Dialogs/ProjectInfoDialog.h"

#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Style/ImageResources.h"
#include "QuillonLib/Views/Common/QlnLabelItemListLayoutPanel.h"
#include "QuillonLib/Views/Dialogs/DialogParts.h"
#include "QuillonLib/Views/Dialogs/ProjectReport.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinGUI/Controls/Label.h"
#include "ZorlinGUI/Controls/TextBox.h"
#include "ZorlinGUI/Native/Application.h"
#include "ZorlinGUI/Native/NativeFileDialog.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float LabelItemGap = 20;
constexpr float RowWidth = 400;
constexpr float PresentationBoxWidth = 370;
// Puts the button 4 to the right of the path box, which is 370 wide, and so leaves it 26 of the
// row's 400.
constexpr Vector2 ChangeButtonPosition{374, 4};
constexpr float ReportHeight = 250;

Ptr<TextBox> makePathBox(StringRef name, const Path& path, float width)
{
    auto box = MakePtr<TextBox>(/*multiLine*/ false, /*readOnly*/ true);
    box->SetName(name);
    box->SetWidth(width);
    box->SetText(path.ToNativeString());
    return box;
}

Ptr<TextBox> makeReportBox(const ProjectEditor& editor)
{
    auto box = MakePtr<TextBox>(/*multiLine*/ true, /*readOnly*/ true);
    box->SetName("reportBox");
    box->SetHeight(ReportHeight);
    box->SetFillWidth(true);
    box->SetText(CreateProjectReport(editor));
    return box;
}

}

ProjectInfoDialog::ProjectInfoDialog(std::shared_ptr<ProjectEditor> editor)
    : FixedDialog("ProjectInfoDialog", "プロジェクト情報")
    , m_editor(std::move(editor))
{
    const auto form = MakePtr<QlnLabelItemListLayoutPanel>(LabelItemGap, 0);
    if (const auto& project = m_editor->GetProject()) {
        form->AddLabelItem("プロジェクトファイル", makePathBox("projectFileBox", project->GetFilePath(), RowWidth));
        // The row is built before AddLabelItem is called, so when that throws, neither the label
        // nor half a row is added, and the report still follows.
        try {
            form->AddLabelItem("プレゼンテーションファイル", createPresentationRow());
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
        }
        form->AddItem(MakePtr<Label>());
        form->AddItem(makeReportBox(*m_editor));
    }
    setContent(form);
}

// Keeps the path box in m_presentationBox, because changePptFile writes the new path into it.
Ptr<Widget> ProjectInfoDialog::createPresentationRow()
{
    m_presentationBox
        = makePathBox("presentationFileBox", m_editor->GetProject()->GetPptFilePath(), PresentationBoxWidth);
    const auto button = MakeDialogIconButton(
        "changeButton", ImageResources::GetInstance().UpdateIcon, {}, [this] { changePptFile(); });
    button->SetPosition(ChangeButtonPosition);

    auto row = MakePtr<Widget>();
    row->SetSize({RowWidth, m_presentationBox->GetHeight()});
    row->AddChild(m_presentationBox);
    row->AddChild(button);
    return row;
}

void ProjectInfoDialog::changePptFile()
{
    // The warning comes before the file chooser. Backing out of either one leaves both result
    // fields as they were.
    const auto answer = Application::ShowMessageBox(this,
        "パワーポイントファイルの切り換えは元に戻すことができません。ファイルの選択を行ってもよろしいですか？",
        "パワーポイントファイルの変更", MessageBoxIcon::Warning, MessageBoxButtons::OKCancel);
    if (answer != MessageBoxResult::OK)
        return;

    const Path current = m_editor->GetProject()->GetPptFilePath();
    NativeOpenFileDialog chooser;
    chooser.AddFilter({"PowerPoint プレゼンテーション (*.ppt, *.pptx)", "ppt|pptx"});
    chooser.initialFolder = current.GetParent();
    chooser.defaultFileName = current.GetFileName();
    if (!chooser.Show(this))
        return;

    // Both fields are set before Close, so that the result is complete when the opener reads it.
    IsPptFileChanged = true;
    NewPptFile = chooser.GetPath();
    m_presentationBox->SetText(NewPptFile.ToNativeString());
    Close();
}

}
