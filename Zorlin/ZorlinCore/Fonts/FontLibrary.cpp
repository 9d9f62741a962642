#include "ZorlinCore/Fonts/FontLibrary.h"

#include "ZorlinCore/Files/FileSystem.h"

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

std::shared_ptr<const String> FontLibrary::LoadFile(const Path& file)
{
    auto bytes = m_files[file].lock();
    if (!bytes) {
        bytes = std::make_shared<const String>(FileSystem::ReadAllBytes(file));
        m_files[file] = bytes;
    }
    return bytes;
}

}
