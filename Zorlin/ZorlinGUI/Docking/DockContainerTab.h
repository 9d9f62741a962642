#pragma once

#include "ZorlinGUI/Docking/DockContainerLeaf.h"

namespace Zorlin::GUI {

/// Several panels, with a strip of tabs to choose the one that is shown. Each tab's widget is named "tab:" and its
/// panel's id.
class DockContainerTab : public DockContainerLeaf {
public:
    enum class TabPosition { Bottom, Top, None };

    explicit DockContainerTab(TabPosition tabPosition = TabPosition::Top);

    /// The index must lie within the tabs or at their end, but the panel always becomes the last tab. The first one
    /// becomes active. Throws InvalidArgumentException for null, and for a panel that is a tab already.
    bool InsertPanel(int index, Ptr<DockPanel> panel);

    /// With an index that no tab has, no panel is shown.
    void SetActiveIndex(int index);

    List<Ptr<DockPanel>> GetPanels() const override { return m_panels; }
    Ptr<DockPanel> GetActivePanel() const override;
    void UpdatePanelLayout(bool keepScroll) override;
    String GetContainerId() const override;
    Property::Value Save() const override;
    void LoadState(const Property::Value& node) override;

private:
    class TabWidget;

    void layoutTabs(float height);

    TabPosition m_tabPosition;
    int m_activeIndex = -1;
    List<Ptr<DockPanel>> m_panels;
    List<Ptr<TabWidget>> m_tabs; ///< One for each panel.
    Ptr<Widget> m_strip;
};

}
