#pragma once

#include "ZorlinGUI/Docking/DockPanel.h"

namespace Zorlin::GUI {

/// Makes the panels that a layout names.
class DockPanelFactory {
public:
    virtual ~DockPanelFactory() = default;

    /// It may hand back a panel of the present tree, which then moves into the new one.
    virtual Ptr<DockPanel> CreatePanel(StringRef panelId, const Property::Value& data) = 0;
};

}
