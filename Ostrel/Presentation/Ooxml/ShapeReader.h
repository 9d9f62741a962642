#pragma once

#include "Ostrel/Presentation/Ooxml/Xml.h"
#include "Ostrel/Presentation/PowerPointSlide.h"

#include <map>
#include <set>

namespace Ostrel::Ooxml {

/// The "spTree" of a slide, layout, master or notes page, given its root.
Node FindShapeTree(Node root);
/// The first placeholder shape of that type in a shape tree.
Node FindPlaceholder(Node shapeTree, Zorlin::StringRef type);
/// The ids that the shapes below the node have in the file.
std::set<int> CollectShapeIds(Node parent);

/// Reads the shapes of one slide.
class ShapeReader {
public:
    /// The shape trees from which the slide's placeholders inherit their bounds. Either may be empty.
    struct Templates {
        Node layout;
        Node master;
    };

    ShapeReader(Node slide, const Templates& templates, const Zorlin::List<EffectInfo>& effects);

    Zorlin::List<PowerPointShape> Read();

private:
    Zorlin::List<PowerPointShape> readShapes(Node container);
    PowerPointShape readShape(Node element);
    void readGroup(PowerPointShape& group, Node element);
    void readTable(PowerPointShape& shape, Node table);
    Node findTransform(Node element) const;
    void noteEffects(PowerPointShape& shape) const;
    int claimId(pugi::xml_attribute wanted);
    int makeId();

    Node m_shapeTree;
    Templates m_templates;
    std::multimap<int, EffectInfo> m_effectsByShape;
    std::set<int> m_idsInFile;
    std::set<int> m_claimedIds;
    int m_lastMadeId = 0;
};

}
