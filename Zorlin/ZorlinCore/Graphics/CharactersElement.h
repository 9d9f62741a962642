#pragma once

#include "ZorlinCore/Graphics/GlyphBatch.h"
#include "ZorlinCore/Graphics/GraphicsElement.h"

namespace Zorlin {

/// Draws glyphs that its owner has shaped and placed, each in a colour of its own.
class CharactersElement : public GraphicsElement {
public:
    using Character = GlyphBatch::Character;

    const Ptr<const Font>& GetFont() const { return m_font; }
    void SetFont(const Ptr<const Font>& font) { change(m_font, font); }

    const std::vector<Character>& GetCharacters() const { return m_characters; }
    void SetCharacters(const std::vector<Character>& characters) { change(m_characters, characters); }

    void Draw(Graphics2D& graphics, const DrawState& state) override;

protected:
    RectF measure(const DrawState& state) override;

private:
    Ptr<const Font> m_font;
    std::vector<Character> m_characters;
    Vector2 m_scale;
    GlyphBatch m_batch;
};

}
