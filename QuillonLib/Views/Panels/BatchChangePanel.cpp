/*
 * Connects four controls to the project-wide values of the editor, in both directions. A finished
 * change in a control goes through bind to a setter of ProjectEditor, and the editor's change
 * events come back through updateUiStatus, which reloads all four. m_updating separates the two
 * paths, so that a reload is not taken for an edit.
 */
#include "QuillonLib/Views/Panels/BatchChangePanel.h"

#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Style/MessageBox.h"
#include "QuillonLib/Views/Common/TimeInputBox.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinGUI/Controls/Separator.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

BatchChangePanel::BatchChangePanel(std::shared_ptr<ProjectEditor> editor)
    : LabelItemListLayoutEditorPanel(std::move(editor))
    , m_blankWait(MakePtr<TimeInputBox>())
{
    SetText("全体設定");
    m_blankWait->SetName("blankWaitTime");
    AddSectionItem(MakePtr<Separator>("動作設定"));
    AddLabelItem("空行の待ち時間", m_blankWait);
    AddSectionItem(MakePtr<Separator>("全体の音量"));
    AddLabelItem("BGM", m_bgmVolume);
    AddLabelItem("効果音", m_seVolume);
    AddLabelItem("ボイス", m_voiceVolume);

    bind(*m_blankWait, &ProjectEditor::SetProjectBlankWaitTime);
    bind(*m_bgmVolume, &ProjectEditor::SetProjectBgmVolume);
    bind(*m_seVolume, &ProjectEditor::SetProjectSeVolume);
    bind(*m_voiceVolume, &ProjectEditor::SetProjectVoiceVolume);

    const auto refresh = [this] { updateUiStatus(); };
    listen(m_editor->ProjectWholeParameterChanged, refresh);
    listen(m_editor->ProjectBlankWaitTimeChanged, refresh);
    updateUiStatus();
}

// The control is captured by reference and the setter kept as a member pointer, so the control
// must live as long as its own handler can run.
void BatchChangePanel::bind(ValueController<float>& control, void (ProjectEditor::*edit)(float))
{
    // Only the end of a drag edits, which makes the whole drag one undo step.
    control.EndValueChange += [this, &control, edit] {
        if (m_updating.IsRaised())
            return;
        m_editor->BeginEditGroup();
        std::invoke(edit, *m_editor, control.GetValue());
    };
}

void BatchChangePanel::updateUiStatus()
{
    const ProjectPtr& project = m_editor->GetProject();
    // Without a project the controls keep the values they had.
    if (!project)
        return;
    // Declared outside the try block, so it is still raised while the message box is open and is
    // lowered on either way out.
    const auto updating = m_updating.Raise();
    try {
        // A throw skips the remaining controls: if SeVolume fails, the voice volume and the wait
        // keep their old values.
        m_bgmVolume->SetValue(project->BgmVolume);
        m_seVolume->SetValue(project->SeVolume);
        m_voiceVolume->SetValue(project->VoiceVolume);
        m_blankWait->SetValue(project->BlankWaitTime);
    } catch (const std::exception& error) {
        ZORLIN_LOG_EXCEPTION(error);
        ShowErrorMessageBox(GetOwnerFrame(), FormatException(error));
    }
}

}
