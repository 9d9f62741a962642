#pragma once

#include "ZorlinGUI/Controls/ScrollBar.h"
#include "ZorlinGUI/Docking/DockContainer.h"

namespace Zorlin::GUI {

/// A container that shows one panel at a time, with scroll bars when the panel's content does not fit.
class DockContainerLeaf : public DockContainer {
public:
    virtual List<Ptr<DockPanel>> GetPanels() const = 0;

    /// The one that is shown, or null.
    virtual Ptr<DockPanel> GetActivePanel() const = 0;

    /// With `keepScroll` the bars follow the panel's position; without, the panel follows the bars.
    virtual void UpdatePanelLayout(bool keepScroll) = 0;

    /// When an area of the shown panel and its margin are not wholly in view, scrolls to their start.
    void ScrollIntoView(const RectF& area, const Margin& margin);

    const Ptr<ScrollBar>& GetVerticalScrollBar() const { return m_verticalBar; }

    Ptr<DockPanel> FindPanel(StringRef panelId, const Property::Value& data) const override;
    void OnChildLayoutChanged() override;
    void ReclaimPanels() override;
    void UpdateSkinElements() override;

protected:
    DockContainerLeaf();

    /// Makes the panel a child of the viewport, and takes it from wherever it was.
    void adoptPanel(const Ptr<DockPanel>& panel);
    void releasePanel(const Ptr<DockPanel>& panel);

    /// Shares `area` between the viewport with the active panel in it, and the bars that this panel needs.
    void layoutPanel(const RectF& area, bool keepScroll);

private:
    void moveActivePanel();
    void scrollByWheel(MouseWheelEventArg& event);

    Ptr<Widget> m_viewport;
    Ptr<ScrollBar> m_horizontalBar;
    Ptr<ScrollBar> m_verticalBar;
    Ptr<RectElement> m_background;
};

}
