/*
 * Shows one of several panels, with a strip of clickable tabs above or below it. m_tabs, m_panels
 * and the strip's children grow together in InsertPanel, so one index means the same panel in
 * each. A click goes through SetActiveIndex to UpdatePanelLayout, which hides the inactive panels,
 * lays out the active one and then sizes and marks the tabs.
 */
#include "ZorlinGUI/Docking/DockContainerTab.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Graphics/BitmapTextElement.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"
#include "ZorlinGUI/Skin/Figures.h"

namespace Zorlin::GUI {

using Property::Value;

// Asks its panel for the text at each draw and measurement, so it stores no copy of the title. The
// selection is pushed in by layoutTabs.
class DockContainerTab::TabWidget : public Widget {
public:
    explicit TabWidget(Ptr<DockPanel> panel)
        : m_panel(std::move(panel))
    {
        SetName(String::Format("tab:{}", m_panel->GetPanelId()));
    }

    String GetText() const override { return m_panel->GetText(); }

    float MeasureWidth() const
    {
        return MeasureText(CurrentSkin().GetNormalFont(), GetText()).width + 2 * CurrentStyle().Dock.TabLabelSideMargin;
    }

    void SetSelected(bool selected)
    {
        m_selected = selected;
        Redraw();
    }

    void UpdateSkinElements() override
    {
        const auto& look = CurrentStyle().Dock;
        const auto pick = [this](const GUIColorSet& active, const GUIColorSet& inactive) {
            return (m_selected ? active : inactive).Get(StateOf(*this));
        };
        SetBox(*m_background, GetClientRect(), pick(look.TabActiveBackColor, look.TabBackColor));
        SetOutline(*m_background, look.TabBorderWidth, pick(look.TabActiveBorderColor, look.TabBorderColor));
        SetCaption(
            *m_label, CurrentSkin().GetNormalFont(), GetText(), pick(look.TabActiveForeColor, look.TabForeColor));
        CenterText(*m_label, GetClientRect());
    }

private:
    Ptr<DockPanel> m_panel;
    bool m_selected = false;
    Ptr<RectElement> m_background = GetFigure().AddNew<RectElement>();
    Ptr<BitmapTextElement> m_label = GetFigure().AddNew<BitmapTextElement>();
};

DockContainerTab::DockContainerTab(TabPosition tabPosition)
    : m_tabPosition(tabPosition)
    , m_strip(AddNewChild<Widget>({}))
{
}

bool DockContainerTab::InsertPanel(int index, Ptr<DockPanel> panel)
{
    if (!panel)
        ZORLIN_THROW(InvalidArgumentException("panel is null"));
    if (m_panels.Contains(panel))
        ZORLIN_THROW(InvalidArgumentException("panel is already added"));
    if (index < 0 || index > m_panels.Count())
        ZORLIN_THROW(OutOfRangeException("index is out of range"));

    // The checks come before this line, so a rejected panel is neither adopted nor given a tab.
    adoptPanel(panel);
    const auto tab = MakePtr<TabWidget>(panel);
    // The count is read before the panel is added, so it is the new tab's index: with two panels
    // present, it is 2. The captured number stays right because panels are appended and never
    // reordered.
    tab->Click += [this, tabIndex = m_panels.Count()](const MouseEventArg&) { SetActiveIndex(tabIndex); };
    m_strip->AddChild(tab);
    m_tabs.Add(tab);
    m_panels.Add(std::move(panel));
    if (m_panels.Count() == 1)
        m_activeIndex = 0;
    UpdatePanelLayout(true);
    return true;
}

void DockContainerTab::SetActiveIndex(int index)
{
    if (std::exchange(m_activeIndex, index) != index)
        UpdatePanelLayout(true);
}

Ptr<DockPanel> DockContainerTab::GetActivePanel() const
{
    return m_panels.IsValidIndex(m_activeIndex) ? m_panels[m_activeIndex] : nullptr;
}

void DockContainerTab::UpdatePanelLayout(bool keepScroll)
{
    const float stripHeight = m_tabPosition == TabPosition::None ? 0 : CurrentStyle().Dock.TabHeight;
    const bool isOnTop = m_tabPosition == TabPosition::Top;
    // With a height of 200 and tabs of 24, Top puts the strip at 0 and the content from 24 to 200;
    // Bottom puts the content from 0 to 176 and the strip at 176. None gives the strip no height.
    const RectF content{0, isOnTop ? stripHeight : 0, GetWidth(), GetHeight() - stripHeight};

    for (const Ptr<DockPanel>& panel : m_panels) {
        if (panel != GetActivePanel())
            panel->SetVisible(false);
    }
    layoutPanel(content, keepScroll);
    m_strip->SetBounds({0, isOnTop ? 0 : content.Bottom(), GetWidth(), stripHeight});
    layoutTabs(stripHeight);
    Redraw();
}

void DockContainerTab::layoutTabs(float height)
{
    float x = 0;
    for (int index = 0; index < m_tabs.Count(); ++index) {
        TabWidget& tab = *m_tabs[index];
        tab.SetBounds({x, 0, tab.MeasureWidth(), height});
        tab.SetSelected(index == m_activeIndex);
        x += tab.GetWidth();
    }
}

String DockContainerTab::GetContainerId() const
{
    String id = "tab";
    for (const Ptr<DockPanel>& panel : m_panels)
        id += String::Format("[{}]", panel->GetPanelId());
    return id;
}

Value DockContainerTab::Save() const
{
    auto entries = Value::CreateArray();
    for (const Ptr<DockPanel>& panel : m_panels)
        entries.Append(panel->Save());
    return Value::CreateObject(
        {{"type", "tab"}, {"id", GetContainerId()}, {"panels", entries}, {"active", m_activeIndex}});
}

void DockContainerTab::LoadState(const Value& node)
{
    if (!node.IsObject() || node["type"].AsString() != "tab")
        return;
    // A missing entry reads as -1 and changes nothing. The range is checked in 64 bits, before the
    // cast, since a value such as 4294967296 would narrow to 0 and pick the first tab.
    if (const std::int64_t index = node.GetInt("active", -1); index >= 0 && index < m_panels.Count())
        SetActiveIndex(static_cast<int>(index));
}

}
