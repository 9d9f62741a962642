#include "ZorlinGUI/Docking/DockContainer.h"

namespace Zorlin::GUI {

Ptr<DockPanel> DockContainer::FindPanel(StringRef panelId, const Property::Value& data) const
{
    for (const Ptr<DockContainer>& child : GetChildContainers()) {
        if (auto panel = child->FindPanel(panelId, data))
            return panel;
    }
    return nullptr;
}

Ptr<DockContainer> DockContainer::FindContainer(StringRef id)
{
    if (GetContainerId() == id)
        return this;
    for (const Ptr<DockContainer>& child : GetChildContainers()) {
        if (auto container = child->FindContainer(id))
            return container;
    }
    return nullptr;
}

void DockContainer::ReclaimPanels()
{
    for (const Ptr<DockContainer>& child : GetChildContainers())
        child->ReclaimPanels();
}

String DockContainer::joinIds(const List<Ptr<DockContainer>>& containers)
{
    String ids;
    for (const Ptr<DockContainer>& container : containers)
        ids += String::Format("[{}]", container->GetContainerId());
    return ids;
}

Property::Value DockContainer::saveAll(const List<Ptr<DockContainer>>& containers)
{
    auto nodes = Property::Value::CreateArray();
    for (const Ptr<DockContainer>& container : containers)
        nodes.Append(container->Save());
    return nodes;
}

}
