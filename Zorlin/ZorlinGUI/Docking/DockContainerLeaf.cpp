#include "ZorlinGUI/Docking/DockContainerLeaf.h"

#include "ZorlinGUI/Skin/CurrentSkin.h"
#include "ZorlinGUI/Skin/Figures.h"

namespace Zorlin::GUI {

namespace {

/// A bar that is not needed scrolls back to the start.
void updateBar(ScrollBar& bar, bool isNeeded, float contentLength, float viewLength, float value)
{
    bar.SetVisible(isNeeded);
    bar.SetMaximum(contentLength);
    bar.SetPageRange(viewLength);
    bar.ScrollTo(isNeeded ? value : 0);
}

void scrollToShow(ScrollBar& bar, float start, float end)
{
    if (bar.IsVisible() && (start < bar.GetValue() || end > bar.GetValue() + bar.GetPageRange()))
        bar.ScrollTo(start);
}

}

DockContainerLeaf::DockContainerLeaf()
    : m_viewport(AddNewChild<Widget>({}))
    , m_horizontalBar(AddNewChild<ScrollBar>("hScroll", true))
    , m_verticalBar(AddNewChild<ScrollBar>("vScroll", false))
    , m_background(GetFigure().AddNew<RectElement>())
{
    for (const Ptr<ScrollBar>& bar : {m_horizontalBar, m_verticalBar}) {
        bar->SetVisible(false);
        bar->SetSmallChange(CurrentSkin().GetSecondaryButtonHeight());
        bar->ValueChanged += [this] { moveActivePanel(); };
    }
    SizeChanged += [this] { UpdatePanelLayout(false); };
    MouseWheel += [this](MouseWheelEventArg& event) { scrollByWheel(event); };
}

Ptr<DockPanel> DockContainerLeaf::FindPanel(StringRef panelId, const Property::Value& data) const
{
    for (const Ptr<DockPanel>& panel : GetPanels()) {
        if (panel->IsMatch(panelId, data))
            return panel;
    }
    return nullptr;
}

void DockContainerLeaf::OnChildLayoutChanged()
{
    if (DockContainer* parent = GetParentContainer())
        parent->OnChildLayoutChanged();
    UpdatePanelLayout(false);
}

void DockContainerLeaf::ReclaimPanels()
{
    for (const Ptr<DockPanel>& panel : GetPanels())
        adoptPanel(panel);
    UpdatePanelLayout(false);
}

void DockContainerLeaf::adoptPanel(const Ptr<DockPanel>& panel)
{
    if (m_viewport->HasChild(panel.Get()))
        return;
    if (Widget* previousParent = panel->GetParent())
        previousParent->RemoveChild(panel);
    m_viewport->AddChild(panel);
}

void DockContainerLeaf::releasePanel(const Ptr<DockPanel>& panel)
{
    if (m_viewport->HasChild(panel.Get()))
        m_viewport->RemoveChild(panel);
}

void DockContainerLeaf::layoutPanel(const RectF& area, bool keepScroll)
{
    const Ptr<DockPanel> panel = GetActivePanel();
    if (!panel) {
        m_horizontalBar->SetVisible(false);
        m_verticalBar->SetVisible(false);
        m_viewport->SetBounds(area);
        return;
    }
    const float barWidth = CurrentStyle().ScrollBar.DefaultWidth;
    const Vector2 scroll
        = keepScroll ? -panel->GetPosition() : Vector2{m_horizontalBar->GetValue(), m_verticalBar->GetValue()};

    RectF view = area;
    SizeF content{.width = panel->GetContentWidth()};
    const bool scrollsSideways = content.width > area.width;
    if (scrollsSideways)
        view.height -= barWidth;
    content.height = panel->GetContentHeight(std::max(content.width, area.width + 1));
    const bool scrollsDown = !panel->IsFixedHeight() && content.height > view.height;
    if (scrollsDown) {
        view.width -= barWidth;
        content.height = panel->GetContentHeight(std::max(content.width, view.width));
    }

    m_viewport->SetBounds(view);
    m_verticalBar->SetBounds({view.Right(), view.y, barWidth, view.height});
    m_horizontalBar->SetBounds({view.x, view.Bottom(), view.width, barWidth});
    updateBar(*m_verticalBar, scrollsDown, content.height, view.height, scroll.y);
    updateBar(*m_horizontalBar, scrollsSideways, content.width, view.width, scroll.x);
    moveActivePanel();
    panel->SetSize({std::max(content.width, view.width), std::max(content.height, view.height)});
    panel->SetVisible(true);
}

void DockContainerLeaf::moveActivePanel()
{
    if (const Ptr<DockPanel> panel = GetActivePanel())
        panel->SetPosition({-m_horizontalBar->GetValue(), -m_verticalBar->GetValue()});
}

void DockContainerLeaf::scrollByWheel(MouseWheelEventArg& event)
{
    if (const Ptr<DockPanel> panel = GetActivePanel(); panel && panel->IsWheelScrollable())
        (m_verticalBar->IsVisible() ? m_verticalBar : m_horizontalBar)->ScrollByWheel(event);
}

void DockContainerLeaf::ScrollIntoView(const RectF& area, const Margin& margin)
{
    scrollToShow(*m_horizontalBar, area.x - margin.left, area.Right() + margin.right);
    scrollToShow(*m_verticalBar, area.y - margin.top, area.Bottom() + margin.bottom);
}

void DockContainerLeaf::UpdateSkinElements()
{
    SetBox(*m_background, GetClientRect(), CurrentStyle().Dock.TabContainerBackColor.Get({.enabled = IsEnable()}));
}

}
