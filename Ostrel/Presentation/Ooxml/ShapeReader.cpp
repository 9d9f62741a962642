/*
 * Turns the shape tree of a slide into a list of shapes, with groups and tables holding their
 * items and cells. The constructor gathers the effects by shape id and the ids already in use;
 * Read then walks the tree depth first. Each shape claims its id, takes its bounds from itself or
 * from the layout or master, and only then gets its contents and effects. The ids claimed so far
 * are state shared by the whole walk, so the order of reading decides which shape keeps a repeated
 * id.
 */
#include "Ostrel/Presentation/Ooxml/ShapeReader.h"

#include "Ostrel/Presentation/Ooxml/Placement.h"
#include "Ostrel/Presentation/Ooxml/Text.h"

#include <algorithm>

namespace Ostrel::Ooxml {

using namespace Zorlin;

namespace {

bool isShape(Node element)
{
    static constexpr StringRef names[] = {"sp", "pic", "cxnSp", "grpSp", "graphicFrame", "contentPart"};
    return std::ranges::find(names, LocalName(element)) != std::end(names);
}

// Each kind of shape has its own name for this element: "nvSpPr", "nvPicPr" and so on.
Node nonVisualProperties(Node shape)
{
    return shape.find_child([](Node child) { return LocalName(child).starts_with("nv"); });
}

// A null node for a shape that is no placeholder, which callers use as the test for one.
Node placeholderOf(Node shape)
{
    return Find(nonVisualProperties(shape), {"nvPr", "ph"});
}

// The type under which a master knows the placeholder: every kind of content descends from its body.
StringRef familyOf(Node placeholder)
{
    const StringRef type = GetText(placeholder, "type");
    if (type == "title" || type == "ctrTitle")
        return "title";
    if (type == "sldNum" || type == "hdr" || type == "ftr" || type == "dt")
        return type;
    return "body";
}

// "ctrTitle" comes out as Title through its family. The "body" family is not in the map and gives
// Other, as does a shape that is no placeholder.
PlaceholderType readPlaceholderType(Node shape)
{
    static const std::map<StringRef, PlaceholderType> types = {
        {"title", PlaceholderType::Title},
        {"sldNum", PlaceholderType::SlideNumber},
        {"hdr", PlaceholderType::Header},
        {"ftr", PlaceholderType::Footer},
        {"dt", PlaceholderType::Date},
    };
    const auto found = types.find(familyOf(placeholderOf(shape)));
    return found == types.end() ? PlaceholderType::Other : found->second;
}

// The shape of the same family, preferring the one that also has the same index.
Node findAncestor(Node shapeTree, Node placeholder)
{
    Node ancestor;
    for (const Node shape : shapeTree) {
        const Node candidate = placeholderOf(shape);
        if (!candidate || familyOf(candidate) != familyOf(placeholder))
            continue;
        // A missing "idx" counts as 0 on both sides. Without an equal index, the first shape of
        // the family is the answer.
        if (candidate.attribute("idx").as_uint() == placeholder.attribute("idx").as_uint())
            return shape;
        if (!ancestor)
            ancestor = shape;
    }
    return ancestor;
}

// Groups keep the transform in "grpSpPr", graphic frames directly in the shape. One without "ext"
// has no size and does not count, so that a placeholder can still inherit its bounds.
Node ownTransform(Node shape)
{
    for (const Node holder : {Child(shape, "spPr"), Child(shape, "grpSpPr"), shape}) {
        if (const Node transform = Child(holder, "xfrm"); Child(transform, "ext"))
            return transform;
    }
    return {};
}

ShapeKind readKind(Node shape)
{
    const Node media = Child(nonVisualProperties(shape), "nvPr");
    const Node graphic = Find(shape, {"graphic", "graphicData"});
    if (LocalName(shape) == "grpSp")
        return ShapeKind::Group;
    if (Child(graphic, "tbl"))
        return ShapeKind::Table;
    if (GetText(graphic, "uri").ends_with("/diagram"))
        return ShapeKind::SmartArt;
    if (Child(media, "audioFile") || Child(media, "wavAudioFile") || Child(media, "audioCd"))
        return ShapeKind::Audio;
    if (Child(media, "videoFile") || Child(media, "quickTimeFile"))
        return ShapeKind::Video;
    return ShapeKind::Plain;
}

// Nested items and table cells hold bounds in the same coordinates as the item itself, since an
// inner group has already mapped its own items outward. Every level below must therefore move
// along with each step.
void mapOutOfGroup(List<PowerPointShape>& items, Node groupTransform)
{
    for (PowerPointShape& item : items) {
        item.bounds = MapOutOfGroup(item.bounds, groupTransform);
        mapOutOfGroup(item.groupItems, groupTransform);
        for (auto& row : item.tableRows)
            mapOutOfGroup(row, groupTransform);
    }
}

// The edges of a table's columns or rows.
class GridLines {
public:
    // Makes one edge more than there are tracks: a start of 10 and sizes of 20 and 30 give 10, 30
    // and 60.
    GridLines(float start, const List<Node>& tracks, const char* sizeAttribute)
        : m_edges{start}
    {
        for (const Node track : tracks)
            m_edges.Add(m_edges.back() + ReadPoints(track, sizeAttribute));
    }

    // An index past the end answers the last edge. A span that is too long thus stops at the
    // table's border, and a cell beyond the grid gets the size 0.
    float GetStart(std::size_t index) const { return m_edges[std::min(index, m_edges.size() - 1)]; }
    float GetSize(std::size_t index, pugi::xml_attribute span) const
    {
        // A missing span counts as 1. With the edges 10, 30 and 60, a span of 2 from index 0 gives
        // 50.
        return GetStart(index + span.as_uint(1)) - GetStart(index);
    }

private:
    List<float> m_edges;
};

}

Node FindShapeTree(Node root)
{
    return Find(root, {"cSld", "spTree"});
}

Node FindPlaceholder(Node shapeTree, StringRef type)
{
    // Searches depth first, so it also finds placeholders inside groups. The type must match
    // exactly, not by family: "title" does not find a "ctrTitle".
    return shapeTree.find_node(
        [&](Node shape) { return isShape(shape) && GetText(placeholderOf(shape), "type") == type; });
}

std::set<int> CollectShapeIds(Node parent)
{
    std::set<int> ids;
    for (const Node properties : Descendants(parent, "cNvPr"))
        ids.insert(static_cast<int>(properties.attribute("id").as_uint()));
    return ids;
}

// The ids are collected from m_shapeTree, which must stay declared before m_idsInFile to be
// initialized first.
ShapeReader::ShapeReader(Node slide, const Templates& templates, const List<EffectInfo>& effects)
    : m_shapeTree(FindShapeTree(slide))
    , m_templates(templates)
    , m_idsInFile(CollectShapeIds(m_shapeTree))
{
    for (const EffectInfo& effect : effects) {
        m_effectsByShape.emplace(effect.shapeId, effect);
        // An effect may name a shape that the tree lacks. Reserving its id keeps makeId from
        // handing that effect to another shape.
        m_idsInFile.insert(effect.shapeId);
    }
}

// Meant to be called once for each reader: a second call would find the ids claimed and give the
// shapes new ones, which have no effects.
List<PowerPointShape> ShapeReader::Read()
{
    return readShapes(m_shapeTree);
}

List<PowerPointShape> ShapeReader::readShapes(Node container)
{
    List<PowerPointShape> shapes;
    for (const Node element : container) {
        // The container's own properties, such as "nvGrpSpPr" and "grpSpPr", are children too and
        // are passed over here.
        if (isShape(element))
            shapes.Add(readShape(element));
    }
    return shapes;
}

PowerPointShape ShapeReader::readShape(Node element)
{
    const Node identity = Child(nonVisualProperties(element), "cNvPr");
    // The members are filled in this order, so a group claims its id before its items do. The
    // bounds must be known before readTable, which starts its grid at their corner.
    PowerPointShape shape{
        .name = GetText(identity, "name"),
        .id = claimId(identity.attribute("id")),
        .kind = readKind(element),
        .bounds = ReadBounds(findTransform(element)),
        .placeholderType = readPlaceholderType(element),
        .paragraphs = ReadParagraphs(Child(element, "txBody")),
    };
    if (shape.kind == ShapeKind::Group)
        readGroup(shape, element);
    else if (shape.kind == ShapeKind::Table)
        readTable(shape, Find(element, {"graphic", "graphicData", "tbl"}));
    noteEffects(shape);
    return shape;
}

void ShapeReader::readGroup(PowerPointShape& group, Node element)
{
    group.groupItems = readShapes(element);
    // The items come back in the group's inner coordinates, and this takes them to those in which
    // the group lies.
    mapOutOfGroup(group.groupItems, ownTransform(element));
}

void ShapeReader::readTable(PowerPointShape& shape, Node table)
{
    const List<Node> rowElements = Children(table, "tr");
    const GridLines columns(shape.bounds.x, Children(Child(table, "tblGrid"), "gridCol"), "w");
    const GridLines rows(shape.bounds.y, rowElements, "h");
    for (std::size_t row = 0; row < rowElements.size(); ++row) {
        List<PowerPointShape>& cells = shape.tableRows.emplace_back();
        for (const Node element : Children(rowElements[row], "tc")) {
            // Counts on the row having a "tc" for each grid column, covered ones included. The
            // cells so far then give the column.
            const std::size_t column = cells.size();
            // A cell that a merge covers may keep its old text, which nobody sees.
            const bool isCovered = element.attribute("hMerge").as_bool() || element.attribute("vMerge").as_bool();
            cells.Add({
                .id = makeId(),
                .bounds
                = {columns.GetStart(column), rows.GetStart(row), columns.GetSize(column, element.attribute("gridSpan")),
                    rows.GetSize(row, element.attribute("rowSpan"))},
                .paragraphs = ReadParagraphs(isCovered ? Node() : Child(element, "txBody")),
            });
        }
    }
}

Node ShapeReader::findTransform(Node element) const
{
    const Node placeholder = placeholderOf(element);
    Node transform = ownTransform(element);
    // The layout comes before the master, and the first transform found wins. Both are searched
    // with the slide's own placeholder. If neither has one, the node stays null.
    for (const Node shapeTree : {m_templates.layout, m_templates.master}) {
        if (placeholder && !transform)
            transform = ownTransform(findAncestor(shapeTree, placeholder));
    }
    return transform;
}

void ShapeReader::noteEffects(PowerPointShape& shape) const
{
    // Effects of the same shape come in the order of the list given to the constructor. The flags
    // gather over all of them, while the first entry effect other than 0 stays: 0, 5, 7 gives 5.
    const auto [first, last] = m_effectsByShape.equal_range(shape.id);
    for (auto each = first; each != last; ++each) {
        const EffectInfo& effect = each->second;
        shape.isAnimated = true;
        shape.hasTextEffect |= effect.targetParagraph != EffectInfo::WholeShape;
        shape.playsOnEntry |= effect.controlsMedia;
        if (shape.entryEffect == 0)
            shape.entryEffect = effect.entryEffect;
    }
}

// Real files repeat ids. The first shape keeps its own, and with it the effects.
int ShapeReader::claimId(pugi::xml_attribute wanted)
{
    const int id = static_cast<int>(wanted.as_uint());
    // A missing id and one that is already claimed both get a made one.
    return wanted && m_claimedIds.insert(id).second ? id : makeId();
}

int ShapeReader::makeId()
{
    // The counter never goes back, so made ids differ from each other as well as from the reserved
    // ones. With 1, 2 and 4 reserved, it gives 3, then 5.
    do {
        ++m_lastMadeId;
    } while (m_idsInFile.contains(m_lastMadeId));
    return m_lastMadeId;
}

}
