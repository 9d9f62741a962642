#pragma once

#include "ZorlinCore/Files/MemoryStream.h"
#include "ZorlinCore/List.h"
#include "ZorlinCore/ReferenceCountableObject.h"
#include "ZorlinCore/Text/String.h"

#include <memory>

namespace Zorlin {

struct ZipEntry {
    String name; ///< As the archive gives it: check it before using it as a path.
    std::uint64_t index = 0;
    std::int64_t modifiedTime = 0; ///< Seconds since 1970.
    std::uint64_t size = 0;
    std::uint64_t compressedSize = 0;
    /// A folder, not a file, whatever its size: an empty file's is 0 as well.
    bool isFolder = false;
};

/// Lists and unpacks a zip archive. Every failure is an InvalidOperationException.
class ZipReader : public ReferenceCountableObject {
public:
    /// The stream must outlive the reader. A bad archive does not fail here but in every later call.
    explicit ZipReader(Stream& stream);
    ~ZipReader() override;

    List<ZipEntry> GetEntries() const;

    /// The entry's complete, verified bytes, positioned at their start.
    std::shared_ptr<MemoryStream> ReadEntry(const ZipEntry& entry) const;

    /// Writes the entry's bytes to the stream as they are unpacked. A failure can leave some written: no more than the
    /// listed size, which the archive may claim for anything, so check that first.
    void CopyEntry(const ZipEntry& entry, Stream& destination) const;

private:
    class Archive;

    std::unique_ptr<Archive> m_archive;
};

}
