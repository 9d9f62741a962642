/*
 * Builds a column of icon buttons: one plays or stops the preview, and three choose what is
 * edited. A click does not restyle the buttons itself; it runs a named action or sets the mode in
 * the project. The editor's events lead to UpdateButtons(), which derives icons, toggles and
 * enabled states from the editor and the project, so the strip also follows changes made
 * elsewhere.
 */
#include "QuillonLib/Views/Panels/TokenModePanel.h"

#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Style/ImageResources.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "QuillonLib/Views/Common/NamedAction.h"
#include "QuillonLib/Views/Panels/PanelParts.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

TokenModePanel::TokenModePanel(std::shared_ptr<ProjectEditor> editor)
    : EditorPanelBase(std::move(editor))
    , m_playButton(AddIconButton(*this, "playButton"))
{
    m_playButton->toolTipPlacement = ToolTipPlacement::Right;
    // The action is chosen at the click, from the state at that moment.
    m_playButton->Click +=
        [this](const MouseEventArg&) { RunNamedAction(*this, m_editor->IsPreviewPlaying() ? "Stop" : "Play"); };

    const ImageResources& images = ImageResources::GetInstance();
    addModeButton(QlnTokenEditMode::Accent, "accentButton", images.KntAccent, "アクセント");
    addModeButton(QlnTokenEditMode::Intonation, "intonationButton", images.KntIntonation, "イントネーション");
    addModeButton(QlnTokenEditMode::Duration, "durationButton", images.KntDuration, "長さ");
    SizeChanged += [this] { placeButtons(); };

    const auto update = [this] { UpdateButtons(); };
    listen(m_editor->TokenEditModeChanged, update);
    listen(m_editor->CurrentScriptChanged, update);
    listen(m_editor->PreviewStateChanged, update);
    listen(m_editor->ScriptTtsTokensChanged, update);
    UpdateButtons();
}

void TokenModePanel::addModeButton(QlnTokenEditMode mode, StringRef name, Ptr<DrawableBitmap> icon, StringRef toolTip)
{
    const ButtonPtr button = AddIconButton(*this, name, std::move(icon), toolTip);
    button->toolTipPlacement = ToolTipPlacement::Right;
    button->Click += [this, mode](const MouseEventArg&) {
        // A click on the active mode turns it off. The project holds a single mode, so at most one
        // button is toggled.
        if (const ProjectPtr& project = m_editor->GetProject())
            project->SetTokenEditMode(project->TokenEdit == mode ? QlnTokenEditMode::None : mode);
    };
    m_modeButtons[mode] = button;
}

void TokenModePanel::placeButtons()
{
    const QuillonGUIStyle& style = *GetQuillonGUIStyle();
    const float side = GetWidth() - 2 * style.PanelPadding;
    float top = style.PanelPadding;
    // Stacks the children as squares, in the order of GetChildren(). At a width of 40, with a
    // padding and a spacing of 4, each side is 32 and the tops are 4, 40, 76 and 112.
    for (const Ptr<Widget>& button : GetChildren()) {
        button->SetBounds({style.PanelPadding, top, side, side});
        top += side + style.PanelSpacing;
    }
}

void TokenModePanel::UpdateButtons()
{
    const ImageResources& images = ImageResources::GetInstance();
    if (m_editor->IsPreviewPlaying())
        SetIconAndToolTip(*m_playButton, images.StopIcon, "停止");
    else
        SetIconAndToolTip(*m_playButton, images.PlayIcon, "再生");

    const ProjectPtr& project = m_editor->GetProject();
    const ScriptPtr script = GetCaretScript(m_editor->CurrentSlide());
    const bool isSpoken = script && script->BlockType == QlnScriptBlockType::Speech;
    m_playButton->SetEnable(isSpoken);
    for (const auto& [mode, button] : m_modeButtons) {
        button->SetToggled(project && project->TokenEdit == mode);
        // Without a block the mode buttons keep their last state, while the play button is
        // disabled.
        if (script)
            button->SetEnable(isSpoken);
    }
}

float TokenModePanel::GetContentWidth() const
{
    return GetQuillonGUIStyle()->PanelHeaderSize;
}

}
