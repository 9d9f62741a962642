#include "ZorlinCore/Fonts/FontLibrary.h"

#include "ZorlinCore/Fonts/FontHandle.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace Zorlin {

FontLibrary::FontLibrary()
{
    // A failure leaves the pointer null, and then shows when a face is opened.
    FT_Init_FreeType(&m_freeType);
}

FontLibrary::~FontLibrary()
{
    FT_Done_FreeType(m_freeType);
}

std::shared_ptr<FontHandle> FontLibrary::LoadFace(const Path& file, int faceIndex, int pixelSize)
{
    auto& known = m_faces[{file, faceIndex, pixelSize}];
    auto face = known.lock();
    if (!face)
        known = face = FontHandle::Load(shared_from_this(), file, faceIndex, pixelSize);
    return face;
}

}
