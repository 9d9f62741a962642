/*
 * Holds a single panel pointer, which may be null, and returns that same pointer as the active
 * panel, so there is no separate selection to keep in step.
 */
#pragma once

#include "ZorlinGUI/Docking/DockContainerLeaf.h"

namespace Zorlin::GUI {

class DockContainerSinglePanel : public DockContainerLeaf {
public:
    /// Without a panel it shows only its background.
    explicit DockContainerSinglePanel(Ptr<DockPanel> panel = {});

    void SetPanel(Ptr<DockPanel> panel);

    List<Ptr<DockPanel>> GetPanels() const override;
    Ptr<DockPanel> GetActivePanel() const override { return m_panel; }
    void UpdatePanelLayout(bool keepScroll) override;
    String GetContainerId() const override;
    Property::Value Save() const override;
    SizeF GetRequestedSize() const override;

private:
    Ptr<DockPanel> m_panel;
};

}
