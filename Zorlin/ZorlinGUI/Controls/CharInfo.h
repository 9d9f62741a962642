#pragma once

#include "ZorlinCore/Fonts/TextLayout.h"
#include "ZorlinCore/Graphics/CharactersElement.h"

#include <span>

namespace Zorlin::GUI {

/// One user-perceived character of an editable text. It is shaped once and only moved afterwards.
struct CharInfo {
    /// One for each grapheme cluster but "\r". Throws InvalidOperationException when the layout has no font.
    static List<CharInfo> Shape(TextLayout& layout, StringRef text);

    static String Join(std::span<const CharInfo> characters);

    float Right() const { return x + advance; }

    /// Appends the glyphs as they are drawn at the character's position.
    void AppendGlyphs(std::vector<CharactersElement::Character>& output, const Color& color) const;

    String text;
    std::vector<TextLayout::Glyph> glyphs;
    float advance = 0;
    float x = 0; ///< The top-left corner of the character's cell.
    float y = 0;
    int row = 0; ///< Within a wrapped line.
};

}
