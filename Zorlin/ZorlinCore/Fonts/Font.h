#pragma once

#include "ZorlinCore/Fonts/FontSize.h"
#include "ZorlinCore/Graphics/Color.h"
#include "ZorlinCore/Graphics/Vector2.h"
#include "ZorlinCore/Ptr.h"
#include "ZorlinCore/Text/String.h"

#include <cstdint>
#include <memory>

namespace Zorlin {

class Bitmap32;
class FontHandle;

/// One face at one pixel size. Fonts come from the FontManager, and may outlive it. GUI thread only.
class Font : public ReferenceCountableObject {
public:
    /// A null handle throws InvalidOperationException.
    Font(std::shared_ptr<FontHandle> handle, FontSize size);
    ~Font() override;

    FontSize GetFontSize() const { return m_size; }

    /// In pixels. The descender is negative.
    float GetAscender() const { return m_ascender; }
    float GetDescender() const { return m_descender; }
    float GetLineHeight() const { return m_lineHeight; }

    const String& GetFamilyName() const { return m_familyName; }
    const String& GetStyleName() const { return m_styleName; }
    /// The full name in Japanese, or else the family name.
    String GetDisplayName() const;

    /// By how much glyphs must be scaled to be sharp at the given resolution.
    Vector2 GetScaleFor(float dpiX, float dpiY) const { return {dpiX / m_size.dpi, dpiY / m_size.dpi}; }

    /// Blends a glyph into a bitmap with straight alpha. The pen is on the baseline; the colour's alpha is ignored.
    void DrawGlyph(Bitmap32& target, std::uint32_t glyphIndex, Vector2 pen, const Color& color, Vector2 scale) const;

    FontHandle& GetHandle() const { return *m_handle; }

private:
    std::shared_ptr<FontHandle> m_handle;
    FontSize m_size;
    String m_familyName;
    String m_styleName;
    float m_ascender = 0;
    float m_descender = 0;
    float m_lineHeight = 0;
};

}
