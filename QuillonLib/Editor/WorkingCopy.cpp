/*
 * Copies a deck into a temporary folder under a name made from a hash of its path and its own
 * extension, so that the same path gives the same file name each time.
 */
#include "QuillonLib/Editor/WorkingCopy.h"

#include "QuillonLib/Base/Folders.h"

namespace Quillon {

using namespace Zorlin;

namespace {

std::uint64_t HashFnv1a(StringRef bytes)
{
    constexpr std::uint64_t offsetBasis = 14695981039346656037u;
    constexpr std::uint64_t prime = 1099511628211u;
    std::uint64_t hash = offsetBasis;
    // The product wraps modulo 2^64, which FNV-1a counts on.
    for (const unsigned char byte : bytes)
        hash = (hash ^ byte) * prime;
    return hash;
}

}

WorkingCopy::WorkingCopy(const Path& file, const std::function<void()>& checkpoint)
    : m_folder("deck", GetWorkingFolder())
    , m_path(m_folder / String::Format("{}.{}", HashFnv1a(file.ToString()), file.GetExtension()))
{
    // If this throws, the members already built are still destroyed, the temporary folder among
    // them.
    FileSystem::CopyFile(file, m_path, checkpoint);
}

}
