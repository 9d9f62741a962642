#pragma once

#include "ZorlinGUI/Docking/DockFrameInterface.h"
#include "ZorlinGUI/Docking/DockPanel.h"

namespace Quillon {

/// Arranges the main window's panels, and keeps what the user has changed in the arrangement between runs.
class PanelLayout {
public:
    explicit PanelLayout(Zorlin::GUI::DockFrameInterface& frame)
        : m_frame(frame)
    {
    }

    /// Builds the start page or, from their default layout and their saved state, the open project's panels.
    void UpdatePanelStructure();

    /// Both do nothing while no project is open, and only log their failures.
    void LoadDockStatus();
    void SaveDockStatus() const;

    /// The user's choice: the project keeps the place of the split, and the preferences whether it is collapsed.
    void SetPreviewPanelVisible(bool visible);
    void ScrollSlideListToCurrent() const;

    /// The open project's docked panel of that id, or null.
    template <typename Panel>
    Zorlin::Ptr<Panel> Find(Zorlin::StringRef panelId = Panel::PanelId) const
    {
        return findPanel(panelId).template As<Panel>();
    }

private:
    Zorlin::Ptr<Zorlin::GUI::DockPanel> findPanel(Zorlin::StringRef panelId) const;
    void fixSideColumns();
    void insertPreview();
    /// Answers the level that the script panel had, or nothing when there was no preview to remove.
    std::optional<float> removePreview();

    Zorlin::GUI::DockFrameInterface& m_frame;
};

}
