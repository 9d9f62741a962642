#pragma once

#include "ZorlinGUI/Docking/DockContainer.h"
#include "ZorlinGUI/Docking/DockPanelFactory.h"

#include <memory>

namespace Zorlin::GUI {

/// A frame whose content is a dock tree. DockLayout.h describes the layouts.
class DockFrameInterface {
public:
    virtual ~DockFrameInterface() = default;

    virtual void SetDockPanelFactory(std::unique_ptr<DockPanelFactory> factory) = 0;
    virtual DockPanelFactory* GetDockPanelFactory() const = 0;

    /// Replaces the tree by the one that the node, or its member "top-container", describes. False when that makes no
    /// container. Throws without a factory and for a malformed layout, and the old tree then stays.
    virtual bool LoadLayout(const Property::Value& layout) = 0;

    /// Restores levels and active tabs in those containers of the present tree whose ids the layout has.
    virtual void LoadPanelData(const Property::Value& layout) = 0;

    /// Null after a layout whose root made no container.
    virtual Ptr<DockContainer> GetTopContainer() const = 0;
    virtual Property::Value SaveLayout() const = 0;
};

}
