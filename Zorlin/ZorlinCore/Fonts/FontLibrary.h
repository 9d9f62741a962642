#pragma once

#include "ZorlinCore/Files/Path.h"

#include <map>
#include <memory>
#include <tuple>

struct FT_LibraryRec_;

namespace Zorlin {

class FontHandle;

/// What all fonts of a manager share, and keep alive: FreeType, and the faces in use.
class FontLibrary : public std::enable_shared_from_this<FontLibrary> {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    FT_LibraryRec_* GetFreeType() const { return m_freeType; }

    /// Opens the face at that size unless somebody still holds it: parsing a Japanese face takes milliseconds and a
    /// megabyte. Throws IOException or InvalidFormatException.
    std::shared_ptr<FontHandle> LoadFace(const Path& file, int faceIndex, int pixelSize);

private:
    FT_LibraryRec_* m_freeType = nullptr;
    std::map<std::tuple<Path, int, int>, std::weak_ptr<FontHandle>> m_faces;
};

}
