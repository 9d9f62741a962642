/*
 * Shapes a cluster on its first request and afterwards answers its number from the set of the
 * present font.
 */
#include "QuillonLib/Views/ScriptEditor/ClusterShapes.h"

#include "ZorlinGUI/Controls/CharInfo.h"

namespace Quillon {

using namespace Zorlin;

void ClusterShapes::SetFont(const Ptr<const Font>& font)
{
    m_shaper.SetFont(font);
    // The old set is replaced, not cleared, because lines may still share it and use its numbers.
    m_set = std::make_shared<ClusterShapeSet>();
}

ClusterShapeSet::Id ClusterShapes::GetId(StringRef cluster)
{
    // Searching by view spares building a String for a cluster that is already known.
    if (const auto found = m_set->m_ids.find(std::string_view(cluster)); found != m_set->m_ids.end())
        return found->second;
    List<GUI::CharInfo> shaped = GUI::CharInfo::Shape(m_shaper, cluster);
    ClusterShape shape{.length = static_cast<std::uint32_t>(cluster.size())};
    // A cluster that yields nothing still gets a number, with no glyphs, an advance of 0 and its
    // length in bytes.
    if (!shaped.IsEmpty()) {
        shape.glyphs = std::move(shaped.front().glyphs);
        shape.advance = shaped.front().advance;
    }
    // The shape first: should the name fail to be added, the shape is only never asked for.
    const auto id = static_cast<ClusterShapeSet::Id>(m_set->m_shapes.size());
    m_set->m_shapes.push_back(std::move(shape));
    m_set->m_ids.emplace(String(cluster), id);
    return id;
}

}
