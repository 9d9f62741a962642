#pragma once

#include "Ostrel/Presentation/Ooxml/Xml.h"
#include "ZorlinCore/Files/Path.h"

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
/// sizes and nesting are limited, and every fault is a Zorlin::InvalidFormatException.
class Package {
public:
    explicit Package(const Zorlin::Path& file);

    /// The part's place in the zip file, or -1.
    std::int64_t FindEntry(const Zorlin::String& part) const;
    bool HasPart(const Zorlin::String& part) const { return FindEntry(part) >= 0; }
    /// The part's size unpacked, in bytes, as the zip file says, without reading it.
    std::uint64_t GetPartSize(const Zorlin::String& part) const;
    /// `rootName` is the local name that the root element must have.
    pugi::xml_document ReadXml(const Zorlin::String& part, Zorlin::StringRef rootName) const;
    /// The part as it is, within the limits of an XML part.
    Zorlin::String ReadBytes(const Zorlin::String& part) const { return readPart(part); }

    zip* GetArchive() const { return m_archive.get(); }

private:
    Zorlin::String readPart(const Zorlin::String& part) const;

    ZipHandle m_archive;
    mutable std::uint64_t m_bytesRead = 0;
};

}
