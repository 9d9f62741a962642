#include "QuillonLib/Views/ScriptEditor/ClusterShapes.h"

#include "ZorlinGUI/Controls/CharInfo.h"

namespace Quillon {

using namespace Zorlin;

void ClusterShapes::SetFont(const Ptr<const Font>& font)
{
    m_shaper.SetFont(font);
    m_shapes.clear();
}

std::shared_ptr<const ClusterShape> ClusterShapes::Get(StringRef cluster)
{
    if (const auto found = m_shapes.find(std::string_view(cluster)); found != m_shapes.end())
        return found->second;
    List<GUI::CharInfo> shaped = GUI::CharInfo::Shape(m_shaper, cluster);
    auto shape = std::make_shared<ClusterShape>();
    if (!shaped.IsEmpty()) {
        shape->glyphs = std::move(shaped.front().glyphs);
        shape->advance = shaped.front().advance;
    }
    m_shapes.emplace(String(cluster), shape);
    return shape;
}

}
