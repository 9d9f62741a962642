#include "ZorlinGUI/Controls/CharInfo.h"

namespace Zorlin::GUI {

List<CharInfo> CharInfo::Shape(TextLayout& layout, StringRef text)
{
    List<CharInfo> characters;
    for (const StringRef cluster : text.SplitGraphemes()) {
        if (cluster == "\r")
            continue;
        layout.SetText(cluster);
        layout.Update();
        characters.Add({.text = cluster, .glyphs = layout.GetGlyphs(), .advance = layout.GetLayoutRect().width});
    }
    return characters;
}

String CharInfo::Join(std::span<const CharInfo> characters)
{
    String result;
    for (const CharInfo& character : characters)
        result += character.text;
    return result;
}

void CharInfo::AppendGlyphs(std::vector<CharactersElement::Character>& output, const Color& color) const
{
    for (const TextLayout::Glyph& glyph : glyphs)
        output.push_back({glyph.glyphIndex, {glyph.xOffset, glyph.yOffset}, {x + glyph.x, y + glyph.y}, color});
}

}
