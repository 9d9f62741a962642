/*
 * Shows a row of command buttons and the presentation's total time. A click does not act on the
 * project directly but runs an action by its name, chosen from the preview state at that moment.
 * Editor events refresh the icons, the toggle of the reload button and the time, while a resize
 * places the buttons.
 */
#include "QuillonLib/Views/Panels/PresentationToolPanel.h"

#include "QuillonLib/Views/Common/TotalDurationEvents.h"

#include "QuillonLib/Base/TimeText.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Style/ImageResources.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "QuillonLib/Views/Common/NamedAction.h"
#include "QuillonLib/Views/Panels/PanelParts.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float FirstButtonLeft = 18;
constexpr float TotalTimeAboveBottom = 25;

}

PresentationToolPanel::PresentationToolPanel(std::shared_ptr<ProjectEditor> editor)
    : EditorPanelBase(std::move(editor))
{
    m_totalTime->SetFont(CurrentSkin().GetNormalFont());
    m_totalTime->SetHorizontalAlignment(HorizontalAlignment::Right);
    m_totalTime->SetVerticalAlignment(VerticalAlignment::Center);
    // Has to come before UpdateButtonStates, which dereferences three of the buttons made here.
    addButtons();
    SizeChanged += [this] { PlaceButtons(); };

    ListenToTotalDuration(connections(), *m_editor, [this] { UpdateTotalTime(); });

    const auto updateButtons = [this] { UpdateButtonStates(); };
    listen(m_editor->PreviewStateChanged, updateButtons);
    listen(m_editor->PptFileStateChanged, updateButtons);
    listen(m_editor->PptSlidesReloaded, updateButtons);
    UpdateButtonStates();
}

void PresentationToolPanel::addButtons()
{
    const ImageResources& images = ImageResources::GetInstance();
    addButton("saveProjButton", images.SaveIcon, "プロジェクトファイルを保存", "SaveProject");
    addButton("exportVideoButton", images.ExportIcon, "プレゼンテーションの録画（動画の保存）", "ExportByFullCapture");
    // Created without an icon, like the next one, because UpdateButtonStates picks it by the
    // preview state.
    m_playSlideButton = addButton("playSlideButton", {}, "スライドの最初から再生", "PlaySlide", "Pause");
    m_playAllButton = addButton("playAllPresenButton", {}, "はじめのスライドから再生", "PlayAll", "Pause");
    addButton("openPptButton", images.OpenPptIcon, "プレゼンテーションファイルを編集", "OpenPPTX");
    m_reloadButton = addButton("reloadPptButton", images.UpdateIcon, "プレゼンテーションファイルと同期", "SyncPPTX");
}

PresentationToolPanel::ButtonPtr PresentationToolPanel::addButton(
    StringRef name, Ptr<DrawableBitmap> icon, StringRef toolTip, StringRef command, StringRef commandWhilePlaying)
{
    ButtonPtr button = AddIconButton(*this, name, std::move(icon), toolTip);
    button->Click += [this, command, commandWhilePlaying](const MouseEventArg&) {
        // Asked at the click rather than at creation, so one button can start and pause. A button
        // without a second command runs its usual one even during playback.
        const bool usesOther = !commandWhilePlaying.IsEmpty() && m_editor->IsPreviewPlaying();
        RunNamedAction(*this, usesOther ? commandWhilePlaying : command);
    };
    return button;
}

void PresentationToolPanel::PlaceButtons()
{
    const QuillonGUIStyle& style = *GetQuillonGUIStyle();
    float left = FirstButtonLeft;
    // Every child takes a place in the row, so a child of another kind would be laid out as a
    // button too. With buttons 32 wide and a spacing of 8, the left edges are 18, 58 and 98.
    for (const Ptr<Widget>& button : GetChildren()) {
        button->SetPosition({left, style.PanelPadding});
        left += style.IconButton.DefaultSize.width + style.PanelSpacing;
    }
}

void PresentationToolPanel::UpdateButtonStates()
{
    const ImageResources& images = ImageResources::GetInstance();
    const bool isPlaying = m_editor->IsPreviewPlaying();
    m_playSlideButton->SetIcon(isPlaying ? images.PauseIcon : images.PlaySlideIcon);
    m_playAllButton->SetIcon(isPlaying ? images.PauseIcon : images.PlayAllIcon);

    const ProjectPtr& project = m_editor->GetProject();
    // Any difference counts, not just a newer file, so a file replaced by an older copy also
    // toggles the button. Without a project it is off.
    m_reloadButton->SetToggled(project && m_editor->GetPptFileLastWriteTime() != project->PptSlideLastWriteTime);
}

void PresentationToolPanel::UpdateTotalTime()
{
    const ProjectPtr& project = m_editor->GetProject();
    if (!project)
        return;
    const double total = project->GetTotalDuration();
    // Stores the new total and compares it with the previous one in a single step, which saves a
    // redraw when nothing changed. As the start value is 0, a first total of 0 leaves the text
    // empty; going from 0 to 90 sets it, and a second 90 returns here.
    if (std::exchange(m_lastTotal, total) == total)
        return;
    m_totalTime->SetText(String::Format("総時間: 約{}", FormatDurationText(total)));
    Redraw();
}

float PresentationToolPanel::GetContentHeight(float) const
{
    return GetQuillonGUIStyle()->ToolPanelSize;
}

void PresentationToolPanel::UpdateSkinElements()
{
    EditorPanelBase::UpdateSkinElements();
    const QuillonGUIStyle& style = *GetQuillonGUIStyle();
    m_totalTime->SetFillBrush(style.Base.ForeColor.Normal);
    // The text is right-aligned, so this point is its right end, and a longer time grows to the
    // left.
    m_totalTime->SetPosition({GetWidth() - style.PanelSpacing, GetHeight() - TotalTimeAboveBottom});
}

}
