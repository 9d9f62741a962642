/*
 * Renders glyphs with FreeType and blends them into a bitmap, using the coverage as alpha. The
 * face is shared with shaping, so a scale is set on it for one load only.
 */
#include "ZorlinCore/Fonts/Font.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Fonts/FontHandle.h"
#include "ZorlinCore/Graphics/Bitmap32.h"
#include "ZorlinCore/Graphics/BitmapLock.h"
#include "ZorlinCore/Graphics/Rectangle.h"
#include "ZorlinCore/Graphics/Saturate.h"
#include "ZorlinCore/Graphics/Software/Blend.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace Zorlin {

namespace {

/// Null unless the glyph gives a grey bitmap. The slot is valid until the face loads another glyph.
FT_GlyphSlot renderGlyph(FT_Face face, std::uint32_t glyphIndex, Vector2 scale)
{
    FT_Matrix matrix{SaturateToInt(scale.x * FixedOne), 0, 0, SaturateToInt(scale.y * FixedOne)};
    FT_Set_Transform(face, &matrix, nullptr);
    const FT_Error error = FT_Load_Glyph(face, glyphIndex, FT_LOAD_RENDER);
    // Shaping uses the same face and must stay in the font's own pixels.
    FT_Set_Transform(face, nullptr, nullptr);
    return !error && face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY ? face->glyph : nullptr;
}

}

Font::Font(std::shared_ptr<FontHandle> handle, FontSize size)
    : m_handle(std::move(handle))
    , m_size(size)
{
    if (!m_handle)
        throw InvalidOperationException("font handle is empty");

    m_familyName = m_handle->GetFamilyName();
    m_styleName = m_handle->GetStyleName();
    // The size argument is only stored; these metrics come from the size already active on the
    // handle's face.
    const FT_Size_Metrics& metrics = m_handle->GetFace()->size->metrics;
    m_ascender = FromFontUnits(metrics.ascender);
    m_descender = FromFontUnits(metrics.descender);
    m_lineHeight = FromFontUnits(metrics.height);
}

Font::~Font() = default;

String Font::GetDisplayName() const
{
    return m_handle->GetDisplayName();
}

void Font::DrawGlyph(Bitmap32& target, std::uint32_t glyphIndex, Vector2 pen, const Color& color, Vector2 scale) const
{
    const BitmapWriteLock lock(target);
    const FT_GlyphSlot glyph = renderGlyph(m_handle->GetFace(), glyphIndex, scale);
    if (!glyph)
        return;

    const FT_Bitmap& coverage = glyph->bitmap;
    // FreeType measures bitmap_top upwards from the baseline while rows count downwards, hence the
    // subtraction: a pen at y 20 and a top of 14 put the first row at 6.
    const RectI placed{SaturateToInt(pen.x + static_cast<float>(glyph->bitmap_left)),
        SaturateToInt(pen.y - static_cast<float>(glyph->bitmap_top)), static_cast<int>(coverage.width),
        static_cast<int>(coverage.rows)};
    // Clips to the target, but the loops still index the coverage from the unclipped corner: a
    // glyph placed at x -3 starts at column 0 with its coverage column 3.
    const RectI area = RectI::Intersect(placed, RectI::FromSize(lock.GetSize()));
    Pixel ink = color.ToPixel();
    for (int y = area.y; y < area.Bottom(); ++y) {
        for (int x = area.x; x < area.Right(); ++x) {
            // Rows are pitch bytes apart, which can be more than the width.
            ink.a = coverage.buffer[(y - placed.y) * coverage.pitch + (x - placed.x)];
            BlendPixel(lock.Row(y)[x], ink);
        }
    }
}

}
