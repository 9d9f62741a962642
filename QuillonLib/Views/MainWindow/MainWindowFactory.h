#pragma once

#include "ZorlinGUI/Docking/DockPanel.h"
#include "ZorlinGUI/Docking/DockPanelFactory.h"

namespace Zorlin::GUI {
class DockMainWindow;
}

namespace Quillon {

/// Makes the main window's panels: the one start panel, and those of the open project.
class MainWindowFactory final : public Zorlin::GUI::DockPanelFactory {
public:
    explicit MainWindowFactory(const Zorlin::GUI::DockMainWindow& owner);

    /// A matching panel that is docked already is handed back. Throws Zorlin::NotImplementedException for an unknown
    /// id, and Zorlin::InvalidOperationException for a project's panel while none is open.
    Zorlin::Ptr<Zorlin::GUI::DockPanel> CreatePanel(
        Zorlin::StringRef panelId, const Zorlin::Property::Value& data) override;

private:
    const Zorlin::GUI::DockMainWindow& m_owner;
    const Zorlin::Ptr<Zorlin::GUI::DockPanel> m_startPanel;
};

}
