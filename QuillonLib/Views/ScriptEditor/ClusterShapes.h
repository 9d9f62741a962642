#pragma once

#include "ZorlinCore/Fonts/TextLayout.h"
#include "ZorlinCore/Graphics/CharactersElement.h"

#include <map>
#include <memory>

namespace Quillon {

/// The glyphs of one grapheme cluster, shaped by itself, as every character of the script editor is.
struct ClusterShape {
    std::vector<Zorlin::TextLayout::Glyph> glyphs;
    float advance = 0;
};

/// Shapes each different grapheme cluster once for the font, so that the characters of a long script share their
/// glyphs.
class ClusterShapes {
public:
    const Zorlin::Ptr<const Zorlin::Font>& GetFont() const { return m_shaper.GetFont(); }
    /// Forgets the shapes of the former font.
    void SetFont(const Zorlin::Ptr<const Zorlin::Font>& font);

    /// A carriage return has no glyphs and no width. Throws Zorlin::InvalidOperationException when there is no font.
    std::shared_ptr<const ClusterShape> Get(Zorlin::StringRef cluster);

    /// The shaper of the font, for the text that is being composed.
    Zorlin::TextLayout& GetShaper() { return m_shaper; }

private:
    Zorlin::TextLayout m_shaper;
    std::map<Zorlin::String, std::shared_ptr<const ClusterShape>, std::less<>> m_shapes;
};

}
