#pragma once

// A layout is a tree of objects, whose "type" says which container each makes:
//
//     "splitter"  "horizontal", "children", and optionally "levels"
//     "attach"    "top_bottom", "main", "near", "far"
//     "tab"       "panels", and optionally "active"
//     "single"    "panel"
//
// A panel is named by an entry of "panel_id" and "data", which may also stand in for a "single" node. Saved nodes
// carry their container's "id" as well.

#include "ZorlinCore/Property/Value.h"
#include "ZorlinCore/Ptr.h"

namespace Zorlin::GUI {
class DockContainer;
class DockFrameInterface;
}

namespace Zorlin::GUI::DockLayout {

/// Null for a node that makes no container. Throws for a malformed one.
Ptr<DockContainer> BuildContainer(const DockFrameInterface& frame, const Property::Value& node);

/// Hands each node that has an "id" to the container of that id in the tree, parents first.
void RestoreState(DockContainer& tree, const Property::Value& node);

/// Nodes for a default layout.
Property::Value MakeSplitter(bool horizontal, Property::ValueArray children, const List<float>& levels);
Property::Value MakeAttach(Property::ValueArray nearNodes, Property::Value mainNode, Property::ValueArray farNodes);
Property::Value MakeTab(Property::ValueArray panelEntries);
Property::Value MakePanelEntry(StringRef panelId, const Property::Value& data);

}
