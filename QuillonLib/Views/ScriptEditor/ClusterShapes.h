#pragma once

#include "ZorlinCore/Fonts/TextLayout.h"
#include "ZorlinCore/Graphics/CharactersElement.h"

#include <deque>
#include <map>
#include <memory>

namespace Quillon {

/// The glyphs of one grapheme cluster, shaped by itself, as every character of the script editor is.
struct ClusterShape {
    std::vector<Zorlin::TextLayout::Glyph> glyphs;
    float advance = 0;
    std::uint32_t length = 0; ///< Of the cluster's text, in bytes.
};

/// The shapes of one font, numbered in the order in which they were first asked for. A line keeps the set that it was
/// shaped with, so that its characters need only a number each, and that number stays valid when the font changes.
class ClusterShapeSet {
public:
    using Id = std::uint32_t;

    const ClusterShape& operator[](Id id) const { return m_shapes[id]; }

private:
    friend class ClusterShapes;

    std::deque<ClusterShape> m_shapes;
    std::map<Zorlin::String, Id, std::less<>> m_ids;
};

/// Shapes each different grapheme cluster once for the font, so that the characters of a long script share their
/// glyphs.
class ClusterShapes {
public:
    const Zorlin::Ptr<const Zorlin::Font>& GetFont() const { return m_shaper.GetFont(); }
    /// Starts a new set for the new font; lines shaped before keep the former one.
    void SetFont(const Zorlin::Ptr<const Zorlin::Font>& font);

    /// The shapes of the present font. Those that are added later keep the numbers of those before.
    std::shared_ptr<const ClusterShapeSet> GetSet() const { return m_set; }
    /// The number in GetSet(). A carriage return has no glyphs and no width. Throws Zorlin::InvalidOperationException
    /// when there is no font.
    ClusterShapeSet::Id GetId(Zorlin::StringRef cluster);
    const ClusterShape& Get(Zorlin::StringRef cluster) { return (*m_set)[GetId(cluster)]; }

    /// The shaper of the font, for the text that is being composed.
    Zorlin::TextLayout& GetShaper() { return m_shaper; }

private:
    Zorlin::TextLayout m_shaper;
    std::shared_ptr<ClusterShapeSet> m_set = std::make_shared<ClusterShapeSet>();
};

}
