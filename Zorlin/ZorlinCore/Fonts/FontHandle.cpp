/*
 * Opens faces of font files with FreeType, either with a HarfBuzz shaper for drawing or without
 * one for reading names, and answers their names and glyph measures. Both factories go through the
 * same open step and differ in how they treat its error code: one throws, the other returns null.
 * The pixel size is set once, before the shaper is made, and the cached measures hold for that
 * size.
 */
#include "ZorlinCore/Fonts/FontHandle.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileStream.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include <hb-ft.h>

namespace Zorlin {

namespace {

// The Microsoft Unicode encoding stores its strings as big-endian UTF-16, so a name that passes
// can go straight to fromBigEndianUtf16.
bool isJapaneseFullName(const FT_SfntName& name)
{
    return name.platform_id == TT_PLATFORM_MICROSOFT && name.encoding_id == TT_MS_ID_UNICODE_CS
        && name.language_id == TT_MS_LANGID_JAPANESE_JAPAN && name.name_id == TT_NAME_ID_FULL_NAME;
}

String fromBigEndianUtf16(const FT_SfntName& name)
{
    std::u16string units;
    // The high byte comes first: 0x30 0x42 becomes 0x3042. An odd last byte has no partner and is
    // dropped.
    for (FT_UInt offset = 0; offset + 1 < name.string_len; offset += 2)
        units.push_back(static_cast<char16_t>(name.string[offset] << 8 | name.string[offset + 1]));
    return String::FromWString(units);
}

}

std::unique_ptr<FontHandle> FontHandle::Load(
    std::shared_ptr<FontLibrary> library, const Path& file, int faceIndex, int pixelSize)
{
    auto handle = std::make_unique<FontHandle>(std::move(library));
    const FT_Error error = handle->open(file, faceIndex);
    if (error == FT_Err_Unknown_File_Format)
        throw InvalidFormatException("FT_Err_Unknown_File_Format");
    if (error)
        throw InvalidFormatException("failed to FT_Open_Face");

    FT_Select_Charmap(handle->m_face, FT_ENCODING_UNICODE);
    // HarfBuzz takes its scale from the size that the face has at this moment.
    FT_Set_Pixel_Sizes(handle->m_face, 0, std::max(pixelSize, 0));
    // Without a destroy callback HarfBuzz does not take over the face, so the destructor has to
    // release both.
    handle->m_shaper = hb_ft_font_create(handle->m_face, nullptr);
    return handle;
}

std::unique_ptr<FontHandle> FontHandle::Peek(std::shared_ptr<FontLibrary> library, const Path& file, int faceIndex)
{
    auto handle = std::make_unique<FontHandle>(std::move(library));
    if (handle->open(file, faceIndex) != FT_Err_Ok)
        return nullptr;
    return handle;
}

FontHandle::FontHandle(std::shared_ptr<FontLibrary> library)
    : m_library(std::move(library))
{
}

FontHandle::~FontHandle()
{
    // The shaper refers to the face and so goes first. The library is a member and is let go after
    // this body, when the face no longer needs it.
    hb_font_destroy(m_shaper);
    FT_Done_Face(m_face);
}

int FontHandle::open(const Path& file, int faceIndex)
{
    // FreeType would not say why a file cannot be opened.
    const FileStream mustBeReadable(file, FileMode::Read);

    // It maps the file into memory, so of a Japanese font's many megabytes only the glyphs in use are read.
    return FT_New_Face(m_library->GetFreeType(), file.c_str(), faceIndex, &m_face);
}

String FontHandle::GetFamilyName() const
{
    return m_face->family_name ? m_face->family_name : "";
}

String FontHandle::GetStyleName() const
{
    return m_face->style_name ? m_face->style_name : "";
}

String FontHandle::GetDisplayName() const
{
    for (FT_UInt index = 0; index < FT_Get_Sfnt_Name_Count(m_face); ++index) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(m_face, index, &name) == FT_Err_Ok && isJapaneseFullName(name))
            return fromBigEndianUtf16(name);
    }
    return GetFamilyName();
}

const GlyphMetrics& FontHandle::GetGlyphMetrics(std::uint32_t glyphIndex)
{
    // A new entry starts as all zeros and stays so when loading fails, so a bad glyph is tried
    // only once. References to entries survive later insertions, because an unordered_map does not
    // move its elements.
    const auto [entry, isNew] = m_glyphMetrics.try_emplace(glyphIndex);
    if (isNew && FT_Load_Glyph(m_face, glyphIndex, FT_LOAD_COMPUTE_METRICS) == FT_Err_Ok) {
        const FT_Glyph_Metrics& metrics = m_face->glyph->metrics;
        entry->second = {
            .width = FromFontUnits(metrics.width),
            .height = FromFontUnits(metrics.height),
            .bearingX = FromFontUnits(metrics.horiBearingX),
            .bearingY = FromFontUnits(metrics.horiBearingY),
            .advance = FromFontUnits(metrics.horiAdvance),
            .vertBearingX = FromFontUnits(metrics.vertBearingX),
            .vertBearingY = FromFontUnits(metrics.vertBearingY),
            .vertAdvance = FromFontUnits(metrics.vertAdvance),
        };
    }
    return entry->second;
}

}
