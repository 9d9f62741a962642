#include "ZorlinGUI/Docking/DockContainerSinglePanel.h"

namespace Zorlin::GUI {

using Property::Value;

DockContainerSinglePanel::DockContainerSinglePanel(Ptr<DockPanel> panel)
    : m_panel(std::move(panel))
{
    // The first layout waits for a size: the panel may not be ready to be measured yet.
    if (m_panel)
        adoptPanel(m_panel);
}

void DockContainerSinglePanel::SetPanel(Ptr<DockPanel> panel)
{
    if (panel == m_panel)
        return;
    if (panel)
        adoptPanel(panel);
    if (m_panel)
        releasePanel(m_panel);
    m_panel = std::move(panel);
    UpdatePanelLayout(true);
}

List<Ptr<DockPanel>> DockContainerSinglePanel::GetPanels() const
{
    return m_panel ? List<Ptr<DockPanel>>{m_panel} : List<Ptr<DockPanel>>{};
}

void DockContainerSinglePanel::UpdatePanelLayout(bool keepScroll)
{
    layoutPanel(GetClientRect(), keepScroll);
    Redraw();
}

String DockContainerSinglePanel::GetContainerId() const
{
    return String::Format("p[{}]", m_panel ? m_panel->GetPanelId() : StringRef());
}

Value DockContainerSinglePanel::Save() const
{
    return Value::CreateObject(
        {{"type", "single"}, {"id", GetContainerId()}, {"panel", m_panel ? m_panel->Save() : Value::Null}});
}

SizeF DockContainerSinglePanel::GetRequestedSize() const
{
    SizeF size{NoRequest, NoRequest};
    if (!m_panel)
        return size;
    if (m_panel->IsFixedHeight())
        size.height = m_panel->GetContentHeight(NoRequest);
    if (const float width = m_panel->GetContentWidth(); width > 0)
        size.width = width;
    return size;
}

}
