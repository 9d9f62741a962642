#pragma once

#include "ZorlinGUI/Docking/DockContainer.h"

namespace Zorlin::GUI {

/// Stacks children at the size that they request against two opposite edges, and gives the rest to a main child.
class DockContainerAttach : public DockContainer {
public:
    /// The near edge is the top with `topBottom`, and otherwise the left.
    explicit DockContainerAttach(bool topBottom);

    /// May be null.
    void SetMainContainer(Ptr<DockContainer> container);

    /// Both lists run from the near edge to the far one. Neither operation lays out.
    /// They throw InvalidArgumentException for null, and for a container that is a child already.
    void AddNearContainer(Ptr<DockContainer> container) { addTo(m_near, std::move(container)); }
    void AddFarContainer(Ptr<DockContainer> container) { addTo(m_far, std::move(container)); }

    void UpdateLayout();

    List<Ptr<DockContainer>> GetChildContainers() const override;
    String GetContainerId() const override;
    Property::Value Save() const override;
    void OnChildLayoutChanged() override { UpdateLayout(); }
    SizeF GetRequestedSize() const override;

private:
    void addTo(List<Ptr<DockContainer>>& side, Ptr<DockContainer> container);
    float requestedLength(const DockContainer& child, StringRef edgeName) const;
    void place(DockContainer& child, float start, float length) const;

    bool m_topBottom;
    Ptr<DockContainer> m_main;
    List<Ptr<DockContainer>> m_near;
    List<Ptr<DockContainer>> m_far;
};

}
