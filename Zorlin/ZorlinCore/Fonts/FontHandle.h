#pragma once

#include "ZorlinCore/Fonts/FontLibrary.h"
#include "ZorlinCore/Fonts/GlyphMetrics.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

struct FT_FaceRec_;
struct hb_font_t;

namespace Zorlin {

/// FreeType and HarfBuzz measure in 64ths of a pixel.
constexpr float FromFontUnits(long value)
{
    return static_cast<float>(value) / 64;
}

/// One open face, with what FreeType and HarfBuzz keep for it.
class FontHandle {
public:
    /// Opens a face for drawing. Throws IOException or InvalidFormatException.
    static std::unique_ptr<FontHandle> Load(
        std::shared_ptr<FontLibrary> library, const Path& file, int faceIndex, int pixelSize);

    /// Opens a face for its names only, reading little of the file. Null when the file holds no such face; throws
    /// IOException when it cannot be opened.
    static std::unique_ptr<FontHandle> Peek(std::shared_ptr<FontLibrary> library, const Path& file, int faceIndex);

    explicit FontHandle(std::shared_ptr<FontLibrary> library);
    ~FontHandle();
    FontHandle(const FontHandle&) = delete;
    FontHandle& operator=(const FontHandle&) = delete;

    FT_FaceRec_* GetFace() const { return m_face; }
    hb_font_t* GetShaper() const { return m_shaper; }

    String GetFamilyName() const;
    String GetStyleName() const;
    /// The full name in Japanese, or else the family name.
    String GetDisplayName() const;

    /// All zero for a glyph that cannot be loaded.
    const GlyphMetrics& GetGlyphMetrics(std::uint32_t glyphIndex);

private:
    /// Answers FreeType's error code.
    int open(const Path& file, int faceIndex);

    std::shared_ptr<FontLibrary> m_library;
    FT_FaceRec_* m_face = nullptr;
    hb_font_t* m_shaper = nullptr;
    /// Loading a glyph runs its hinting program, which costs far more than shaping it.
    std::unordered_map<std::uint32_t, GlyphMetrics> m_glyphMetrics;
};

}
