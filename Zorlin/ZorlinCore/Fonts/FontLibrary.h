#pragma once

#include "ZorlinCore/Files/Path.h"

#include <map>
#include <memory>

struct FT_LibraryRec_;

namespace Zorlin {

/// What all fonts of a manager share, and keep alive: FreeType, and the bytes of the font files in use.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    FT_LibraryRec_* GetFreeType() const { return m_freeType; }

    /// Reads the file unless somebody still holds its bytes. Throws IOException.
    std::shared_ptr<const String> LoadFile(const Path& file);

private:
    FT_LibraryRec_* m_freeType = nullptr;
    std::map<Path, std::weak_ptr<const String>> m_files;
};

}
