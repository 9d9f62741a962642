/*
 * Builds the arrangement of docked panels in the frame and carries the user's changes to it from
 * run to run. With no project open the start panel is the whole layout; otherwise the editor's
 * default layout is loaded, its columns are sized, the preview is put in or taken out, and the
 * saved state is laid over the result. The saved state goes to a TOML file, while the preview's
 * split level lives in the project and its collapsed flag in the preferences. Panels are looked up
 * afresh on each use, by id and the editor's instance number, so no panel pointers are held here.
 */
#include "QuillonLib/Views/MainWindow/PanelLayout.h"

#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "QuillonLib/Views/MainWindow/CurrentProject.h"
#include "QuillonLib/Views/Panels/RightColumnPanel.h"
#include "QuillonLib/Views/Panels/ScriptPanel.h"
#include "QuillonLib/Views/Panels/SlideListPanel.h"
#include "QuillonLib/Views/Panels/SlideViewPanel.h"
#include "QuillonLib/Views/Panels/StartPanel.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinGUI/Docking/DockContainerSinglePanel.h"
#include "ZorlinGUI/Docking/DockContainerSplitter.h"
#include "ZorlinGUI/Docking/DockLayout.h"
#include "ZorlinGUI/Docking/DockPanelFactory.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;
using Property::Value;

namespace {

// These ids are also the keys under which the columns' inner state is saved, so changing one loses
// the state stored under it.
constexpr StringRef RightColumnIds[]{RightColumnPanel_SE::PanelId, RightColumnPanel_Slide::PanelId};
// Positions in the top splitter, which have to agree with the order of the columns in the editor's
// default layout.
constexpr int SideColumnIndices[]{0, 2};
constexpr int ScriptColumnIndex = 1;
// Room for a dozen characters of a line beside the narrator. On a screen too narrow for it and both side columns at
// their width, the side columns give way.
constexpr float ScriptColumnMinimumWidth = 530;

// Where a panel's container stands in its splitter.
struct SplitterSlot {
    DockContainerSplitter* Splitter;
    int Index;
};

// Answers nothing for a null panel, one that is not docked, or one whose container does not sit
// directly in a splitter.
std::optional<SplitterSlot> findSlot(const Ptr<DockPanel>& panel)
{
    const DockContainer* container = panel ? panel->GetOwnerContainer() : nullptr;
    auto* splitter = container ? dynamic_cast<DockContainerSplitter*>(container->GetParentContainer()) : nullptr;
    if (!splitter)
        return std::nullopt;
    return SplitterSlot{splitter, splitter->IndexOf(container)};
}

}

// Null without an open project or a top container. Callers use this: a panel that was found proves
// that there is a current editor.
Ptr<DockPanel> PanelLayout::findPanel(StringRef panelId) const
{
    const auto editor = CurrentEditor();
    const auto top = m_frame.GetTopContainer();
    return editor && top ? top->FindPanel(panelId, editor->GetInstanceNumber()) : nullptr;
}

void PanelLayout::UpdatePanelStructure()
{
    const auto editor = CurrentEditor();
    if (!editor) {
        m_frame.LoadLayout(DockLayout::MakePanelEntry(StartPanel::PanelId, {}));
        return;
    }

    // The order matters. The default layout creates the panels that the later steps look up, and
    // the saved state comes after the preview has been inserted or removed, so that it meets the
    // final set of panels.
    m_frame.LoadLayout(editor->CreateDefaultDockLayout());
    fixSideColumns();
    // The level that removePreview answers is dropped here on purpose: this is not the user's
    // choice, and the project must keep the level it has stored.
    if (CurrentPreferences().GetIsPreviewCollapsed())
        removePreview();
    else
        insertPreview();
    LoadDockStatus();
    ScrollSlideListToCurrent();
}

void PanelLayout::fixSideColumns()
try {
    const auto columns = m_frame.GetTopContainer().As<DockContainerSplitter>();
    // Null when the top container is not a splitter; there are no columns to size then.
    if (!columns)
        return;
    for (const int index : SideColumnIndices) {
        columns->GetContainer(index)->SetFixedSize(true);
        columns->GetContainer(index)->SetMinimumSize(GetQuillonGUIStyle()->SidePanelWidth);
    }
    columns->GetContainer(ScriptColumnIndex)->SetMinimumSize(ScriptColumnMinimumWidth);
    columns->UpdateLayout();
} catch (const std::exception& exception) {
    ZORLIN_LOG_EXCEPTION(exception);
}

void PanelLayout::LoadDockStatus()
try {
    // Without a saved file the default layout stays as it is.
    if (!CurrentEditor() || !FileSystem::IsFile(GetDockLayoutFilePath()))
        return;

    const Value status
        = Value::ParseToml(FileSystem::ReadAllBytes(GetDockLayoutFilePath(), FileSystem::MaxSettingsFileBytes));
    m_frame.LoadPanelData(status);
    // The right columns hold a container of their own, whose state is kept apart from the frame's,
    // under the panel's id.
    for (const StringRef panelId : RightColumnIds) {
        if (const auto column = Find<RightColumnPanel>(panelId))
            column->GetMainContainer()->LoadState(status[panelId]);
    }
} catch (const std::exception& exception) {
    ZORLIN_LOG_EXCEPTION(exception);
}

void PanelLayout::SaveDockStatus() const
try {
    if (!CurrentEditor() || !m_frame.GetTopContainer())
        return;

    // The frame's layout value is the root, and the columns' states are added to it as entries.
    // LoadDockStatus reads the same shape back.
    Value status = m_frame.SaveLayout();
    for (const StringRef panelId : RightColumnIds) {
        if (const auto column = Find<RightColumnPanel>(panelId))
            status[panelId] = column->GetMainContainer()->Save();
    }
    FileSystem::WriteAtomically(GetDockLayoutFilePath(), status.ToTomlString());
} catch (const std::exception& exception) {
    ZORLIN_LOG_EXCEPTION(exception);
}

void PanelLayout::SetPreviewPanelVisible(bool visible)
{
    if (visible) {
        insertPreview();
    } else if (const auto level = removePreview()) {
        // The project cannot be null here, because removePreview finds a preview only while an
        // editor is current. When there was none to remove, neither the level nor the preference
        // changes.
        CurrentProject()->PreviewPanelLevel = *level;
        CurrentPreferences().SetIsPreviewCollapsed(true);
    }
}

void PanelLayout::insertPreview()
{
    const auto script = findSlot(findPanel(ScriptPanel::PanelId));
    // Makes a second call harmless, and also ensures that the editor used below exists, as the
    // script panel is found only with one.
    if (!script || findPanel(SlideViewPanel::PanelId))
        return;

    const auto editor = CurrentEditor();
    const auto preview
        = m_frame.GetDockPanelFactory()->CreatePanel(SlideViewPanel::PanelId, editor->GetInstanceNumber());
    script->Splitter->InsertContainer(0, MakePtr<DockContainerSinglePanel>(preview));
    // Inserting at 0 moves the script panel up by one. If it stood at index 0, the preview is now
    // at 0 and the script at 1, and it is slot 1 that gets the project's level.
    script->Splitter->SetLevel(script->Index + 1, editor->GetProject()->PreviewPanelLevel);
    CurrentPreferences().SetIsPreviewCollapsed(false);
}

std::optional<float> PanelLayout::removePreview()
{
    const auto preview = findSlot(findPanel(SlideViewPanel::PanelId));
    if (!preview)
        return std::nullopt;
    // Read before the removal, while the indexes still hold. The script panel is taken to follow
    // the preview directly: with the preview at 0 this is slot 1, the same one that insertPreview
    // sets, so collapsing and expanding keep the split.
    const float scriptLevel = preview->Splitter->GetLevel(preview->Index + 1);
    preview->Splitter->RemoveContainer(preview->Index);
    return scriptLevel;
}

void PanelLayout::ScrollSlideListToCurrent() const
{
    if (const auto slideList = Find<SlideListPanel>())
        slideList->ScrollToCurrentSlide();
}

}
