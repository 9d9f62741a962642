#pragma once

#include "ZorlinGUI/Docking/DockPanel.h"

namespace Zorlin::GUI {

/// A node of a dock tree: a leaf holds panels, and the other kinds hold containers.
class DockContainer : public Widget {
public:
    /// In a requested size: no wish for that direction.
    static constexpr float NoRequest = -1;

    /// The splitter or attach container that holds this one, or null.
    DockContainer* GetParentContainer() const { return dynamic_cast<DockContainer*>(GetParent()); }

    /// In the order in which they are searched.
    virtual List<Ptr<DockContainer>> GetChildContainers() const { return {}; }
    int GetChildContainerCount() const { return GetChildContainers().Count(); }

    /// The first match in this subtree, depth first, or null.
    virtual Ptr<DockPanel> FindPanel(StringRef panelId, const Property::Value& data) const;
    Ptr<DockContainer> FindContainer(StringRef id);

    /// Made of the ids of the panels below, so that it is the same whenever the same layout is built.
    virtual String GetContainerId() const = 0;

    /// The container's layout node, and the way back for what the user can change in it.
    virtual Property::Value Save() const = 0;
    virtual void LoadState(const Property::Value& /*node*/) { }

    /// A panel or container below needs another size.
    virtual void OnChildLayoutChanged() = 0;
    virtual SizeF GetRequestedSize() const { return {NoRequest, NoRequest}; }

    /// Takes back the panels of this subtree that another tree has adopted.
    virtual void ReclaimPanels();

    /// In a splitter of columns, a fixed-size child keeps its width, which is never below its minimum size, unless the
    /// splitter is too narrow for the minimums of the other columns: then the fixed ones give them what they need.
    bool IsFixedSize() const { return m_fixedSize; }
    void SetFixedSize(bool fixedSize) { m_fixedSize = fixedSize; }
    float GetMinimumSize() const { return m_minimumSize; }
    void SetMinimumSize(float size) { m_minimumSize = size; }

protected:
    /// Each container's id in square brackets.
    static String joinIds(const List<Ptr<DockContainer>>& containers);
    static Property::Value saveAll(const List<Ptr<DockContainer>>& containers);

private:
    bool m_fixedSize = false;
    float m_minimumSize = NoRequest;
};

}
