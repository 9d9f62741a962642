#pragma once

#include "Ostrel/Presentation/Ooxml/Xml.h"
#include "ZorlinCore/Files/Path.h"

#include <cstdint>
#include <memory>

struct zip;

namespace Ostrel::Ooxml {

struct ZipCloser {
    void operator()(zip* archive) const;
};
using ZipHandle = std::unique_ptr<zip, ZipCloser>;

/// Throws Zorlin::InvalidFormatException, saying that the presentation is damaged and how.
[[noreturn]] void ThrowDamaged(Zorlin::StringRef detail);

/// A zip file of parts, opened for reading. Parts are named without a leading "/". Its contents are not trusted:
/// sizes and nesting are limited, and every fault is a Zorlin::InvalidFormatException. A file that cannot be opened
/// or read, for a reason of the system's, is a Zorlin::IOException with that reason's code.
class Package {
public:
    /// The largest part that is read, in bytes: an XML part, or one read as it is.
    static constexpr std::uint64_t LargestPart = std::uint64_t{64} << 20;

    explicit Package(const Zorlin::Path& file);

    /// The part's place in the zip file, or -1.
    std::int64_t FindEntry(const Zorlin::String& part) const;
    bool HasPart(const Zorlin::String& part) const { return FindEntry(part) >= 0; }
    /// The part's size unpacked, in bytes, as the zip file says, without reading it.
    std::uint64_t GetPartSize(const Zorlin::String& part) const;
    /// `rootName` is the local name that the root element must have.
    pugi::xml_document ReadXml(const Zorlin::String& part, Zorlin::StringRef rootName) const;
    /// The part as it is, of at most LargestPart bytes. It does not count towards what all XML parts may take
    /// together: a deck's sounds are each read once, for as long as it takes to decode them.
    Zorlin::String ReadBytes(const Zorlin::String& part) const { return readPart(part, false); }

    zip* GetArchive() const { return m_archive.get(); }

private:
    Zorlin::String readPart(const Zorlin::String& part, bool isXml) const;

    ZipHandle m_archive;
    // Of the XML parts.
    mutable std::uint64_t m_bytesRead = 0;
};

}
