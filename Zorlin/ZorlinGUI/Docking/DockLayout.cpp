/*
 * Turns a layout's nodes into a tree of containers, and applies saved nodes to a tree that already
 * exists. BuildContainer picks a builder by type, and the splitter and attach builders call it
 * again for their children, so the recursion ends at tabs and single panels, whose panels come
 * from the frame's factory. RestoreState creates no containers: it lists the nodes first, then
 * matches them to containers by id. The Make functions write nodes in the form that BuildContainer
 * reads.
 */
#include "ZorlinGUI/Docking/DockLayout.h"

#include "ZorlinGUI/Docking/DockContainerAttach.h"
#include "ZorlinGUI/Docking/DockContainerSinglePanel.h"
#include "ZorlinGUI/Docking/DockContainerSplitter.h"
#include "ZorlinGUI/Docking/DockContainerTab.h"
#include "ZorlinGUI/Docking/DockFrameInterface.h"

namespace Zorlin::GUI::DockLayout {

using Property::Value;
using Property::ValueArray;

namespace {

const ValueArray& requiredArray(const Value& node, StringRef key)
{
    if (!node[key].IsArray())
        ZORLIN_THROW(InvalidOperationException("value is not Array or Object"));
    return node[key].AsArray();
}

Ptr<DockPanel> createPanel(DockPanelFactory& factory, const Value& entry)
{
    return factory.CreatePanel(entry["panel_id"].AsString(), entry["data"]);
}

Ptr<DockContainer> buildSplitter(const DockFrameInterface& frame, const Value& node)
{
    auto splitter = MakePtr<DockContainerSplitter>(node["horizontal"].ToBool());
    // Children are appended in order. A child node that makes no container gives null, which
    // InsertContainer refuses by throwing, so the whole build fails rather than dropping the
    // child.
    for (const Value& child : requiredArray(node, "children"))
        splitter->InsertContainer(splitter->GetChildContainerCount(), BuildContainer(frame, child));
    // Without levels, the halving on insertion decides: three flexible children start at 0, 0.5
    // and 0.75.
    if (!node.HasMember("levels"))
        return splitter;

    // More levels than children make SetLevel throw OutOfRangeException below.
    List<float> levels;
    for (const Value& level : requiredArray(node, "levels"))
        levels.Add(level.ToFloat());
    if (!DockContainerSplitter::AreValidLevels(levels))
        ZORLIN_THROW(InvalidFormatException("levels are not ascending fractions"));
    // The first child always starts at 0.
    for (int index = 1; index < levels.Count(); ++index)
        splitter->SetLevel(index, levels[index]);
    return splitter;
}

Ptr<DockContainer> buildAttach(const DockFrameInterface& frame, const Value& node)
{
    auto attach = MakePtr<DockContainerAttach>(node["top_bottom"].ToBool());
    attach->SetMainContainer(BuildContainer(frame, node["main"]));
    for (const Value& child : requiredArray(node, "far"))
        attach->AddFarContainer(BuildContainer(frame, child));
    for (const Value& child : requiredArray(node, "near"))
        attach->AddNearContainer(BuildContainer(frame, child));
    return attach;
}

Ptr<DockContainer> buildTab(DockPanelFactory& factory, const Value& node)
{
    auto tab = MakePtr<DockContainerTab>();
    for (const Value& entry : requiredArray(node, "panels"))
        tab->InsertPanel(tab->GetPanels().Count(), createPanel(factory, entry));
    // The index is set after the panels, because inserting the first one resets it to 0. It is not
    // checked here: with one that no tab has, no panel is shown.
    if (node.HasMember("active"))
        tab->SetActiveIndex(static_cast<int>(node["active"].ToInt64()));
    return tab;
}

void collectNodes(const Value& node, std::vector<const Value*>& nodes)
{
    if (!node.IsObject())
        return;
    // The list holds pointers into the layout, which must outlive it. A parent goes in before its
    // children.
    nodes.push_back(&node);
    const auto collectAll = [&](StringRef key) {
        for (const Value& child : requiredArray(node, key))
            collectNodes(child, nodes);
    };
    if (const String& type = node["type"].AsString(); type == "splitter") {
        collectAll("children");
    } else if (type == "attach") {
        node["top_bottom"].ToBool(); // Refuses what the builder would refuse.
        collectNodes(node["main"], nodes);
        collectAll("far");
        collectAll("near");
    }
}

}

Ptr<DockContainer> BuildContainer(const DockFrameInterface& frame, const Value& node)
{
    if (!node.IsObject())
        return nullptr;
    const String& type = node["type"].AsString();
    if (type == "splitter")
        return buildSplitter(frame, node);
    if (type == "attach")
        return buildAttach(frame, node);

    // Splitters and attach containers were dealt with above, as they ask the factory for nothing
    // themselves. A leaf without a factory gives null, which in turn makes an enclosing splitter
    // throw.
    DockPanelFactory* factory = frame.GetDockPanelFactory();
    if (!factory)
        return nullptr;
    if (type == "tab")
        return buildTab(*factory, node);
    if (type == "single")
        return MakePtr<DockContainerSinglePanel>(createPanel(*factory, node["panel"]));
    if (node.HasMember("panel_id") && node.HasMember("data"))
        return MakePtr<DockContainerSinglePanel>(createPanel(*factory, node));
    return nullptr;
}

void RestoreState(DockContainer& tree, const Value& node)
{
    // The whole list is collected before the loop, so a node that lacks a required array throws
    // before any container has changed.
    std::vector<const Value*> nodes;
    collectNodes(node, nodes);
    for (const Value* saved : nodes) {
        if (!saved->HasMember("id"))
            continue;
        if (const Ptr<DockContainer> container = tree.FindContainer((*saved)["id"].AsString()))
            container->LoadState(*saved);
    }
}

Value MakeSplitter(bool horizontal, ValueArray children, const List<float>& levels)
{
    // An empty list of levels is valid and leaves the children where insertion put them.
    return Value::CreateObject(
        {{"type", "splitter"}, {"horizontal", horizontal}, {"children", std::move(children)}, {"levels", levels}});
}

Value MakeAttach(ValueArray nearNodes, Value mainNode, ValueArray farNodes)
{
    return Value::CreateObject({{"type", "attach"}, {"main", std::move(mainNode)}, {"near", std::move(nearNodes)},
        {"far", std::move(farNodes)}, {"top_bottom", true}});
}

Value MakeTab(ValueArray panelEntries)
{
    return Value::CreateObject({{"type", "tab"}, {"panels", std::move(panelEntries)}, {"active", 0}});
}

Value MakePanelEntry(StringRef panelId, const Value& data)
{
    return Value::CreateObject({{"panel_id", panelId}, {"data", data}});
}

}
