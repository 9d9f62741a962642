#include "ZorlinGUI/Docking/DockPanel.h"

#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinGUI/Docking/DockContainer.h"
#include "ZorlinGUI/Docking/DockLayout.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"

namespace Zorlin::GUI {

bool DockPanel::IsMatch(StringRef panelId, const Property::Value&) const
{
    return panelId == GetPanelId();
}

Property::Value DockPanel::Save() const
{
    return DockLayout::MakePanelEntry(GetPanelId(), nullptr);
}

DockContainer* DockPanel::GetOwnerContainer() const
{
    for (Widget* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (auto* container = dynamic_cast<DockContainer*>(ancestor))
            return container;
    }
    return nullptr;
}

void DockPanel::NotifyPanelSizeChanged()
{
    if (DockContainer* owner = GetOwnerContainer())
        owner->OnChildLayoutChanged();
    else
        ZORLIN_WARNING("Owner container is null");
}

void DockPanel::CreateSkinElements()
{
    if (m_background && m_background->GetParent())
        GetFigure().Remove(m_background);
    m_background = MakePtr<RectElement>();
    m_background->SetFillBrush(CurrentStyle().Base.BackColor.Normal);
    // Below whatever the panel's constructor has put into the figure.
    GetFigure().Insert(0, m_background);
}

void DockPanel::UpdateSkinElements()
{
    if (m_background)
        m_background->SetRect(GetClientRect());
}

}
