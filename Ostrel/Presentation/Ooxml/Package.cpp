/*
 * Opens a presentation's zip file and reads its parts within fixed limits. The constructor opens
 * the archive and checks all entries for encryption and total growth before a part can be read.
 * After that, readPart finds an entry, tests its stated size, unpacks it and compares the result
 * with that size; ReadXml builds on it, parses the bytes and checks nesting and root element. A
 * running total of XML bytes is kept over the life of the package.
 */
#include "Ostrel/Presentation/Ooxml/Package.h"

#include "Ostrel/Presentation/DamagedPresentationException.h"
#include "Ostrel/Presentation/EncryptedPresentationException.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <cerrno>
#include <zip.h>

namespace Ostrel::Ooxml {

using namespace Zorlin;

namespace {

constexpr std::uint64_t Mebibyte = 1 << 20;
constexpr std::uint64_t MaxXmlSizeInAll = 512 * Mebibyte;
// What unpacking may add to the file's size. Pictures and video, the bulk of a large deck, do not grow at all.
constexpr std::uint64_t MaxGrowth = 2048 * Mebibyte;
constexpr int MaxNestingDepth = 200;

// Returning false ends the walk and makes traverse fail. The root element has depth 0, so 200
// levels pass and the next does not; this bounds code that recurses through the tree.
class NestingCheck : public pugi::xml_tree_walker {
    bool for_each(pugi::xml_node&) override { return depth() < MaxNestingDepth; }
};

zip_stat_t statEntry(zip* archive, zip_int64_t index)
{
    zip_stat_t status;
    if (zip_stat_index(archive, index, 0, &status) != 0)
        ThrowDamaged(zip_strerror(archive));
    return status;
}

void checkEntries(zip* archive)
{
    std::uint64_t growth = 0;
    for (zip_int64_t index = 0; index < zip_get_num_entries(archive, 0); ++index) {
        const zip_stat_t status = statEntry(archive, index);
        if (status.encryption_method != ZIP_EM_NONE)
            ZORLIN_THROW(EncryptedPresentationException());
        // An entry can be larger packed than unpacked: for 100 bytes stored as 103, min makes the
        // growth 0, where a plain unsigned subtraction would wrap.
        const std::uint64_t entryGrowth = status.size - std::min(status.size, status.comp_size);
        // growth never exceeds MaxGrowth, so the subtraction cannot wrap, nor can the sum below.
        // With 2000 MiB counted, an entry that adds 100 is refused, as 48 are left.
        if (entryGrowth > MaxGrowth - growth)
            ThrowDamaged("its contents are too large");
        growth += entryGrowth;
    }
}

// A file that could not be opened or read, as for want of descriptors, says nothing of what it holds.
ZipHandle openArchive(const Path& file)
{
    int code = ZIP_ER_OK;
    ZipHandle archive(zip_open(file.c_str(), ZIP_RDONLY, &code));
    if (archive)
        return archive;
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // Copied into a String, because zip_error_fini frees the text.
    const String reason = zip_error_strerror(&error);
    int systemCode = zip_error_system_type(&error) == ZIP_ET_SYS ? zip_error_code_system(&error) : 0;
    zip_error_fini(&error);
    // libzip reports a missing file with a code of its own and no system error, so that is
    // supplied here.
    if (code == ZIP_ER_NOENT)
        systemCode = ENOENT;
    if (systemCode != 0)
        ZORLIN_THROW(IOException(String::Format("zip_open {}: {}", file, reason), systemCode));
    ThrowDamaged("it is not a readable zip file");
}

}

void ZipCloser::operator()(zip* archive) const
{
    // Unlike zip_close, this writes nothing, so an archive under construction that is given up
    // leaves no output.
    zip_discard(archive);
}

void ThrowDamaged(StringRef detail)
{
    ZORLIN_THROW(DamagedPresentationException(detail));
}

Package::Package(const Path& file)
    : m_archive(openArchive(file))
{
    checkEntries(m_archive.get());
}

std::int64_t Package::FindEntry(const String& part) const
{
    // Names are case-insensitive, but only the exact search is fast.
    const zip_int64_t index = zip_name_locate(m_archive.get(), part.c_str(), 0);
    return index >= 0 ? index : zip_name_locate(m_archive.get(), part.c_str(), ZIP_FL_NOCASE);
}

std::uint64_t Package::GetPartSize(const String& part) const
{
    const std::int64_t index = FindEntry(part);
    if (index < 0)
        ThrowDamaged(part + " is missing");
    return statEntry(m_archive.get(), index).size;
}

String Package::readPart(const String& part, bool isXml) const
{
    const std::int64_t index = FindEntry(part);
    if (index < 0)
        ThrowDamaged(part + " is missing");
    const std::uint64_t size = statEntry(m_archive.get(), index).size;
    // The first test bounds size before it is added, so the sum cannot overflow. A part that is
    // read again counts again.
    if (size > LargestPart || (isXml && m_bytesRead + size > MaxXmlSizeInAll))
        ThrowDamaged(part + " is too large");
    if (isXml)
        m_bytesRead += size;

    // Asking for one byte more reaches the end, where the checksum is verified, and unmasks a false size.
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> entry(
        zip_fopen_index(m_archive.get(), index, 0), zip_fclose);
    String bytes(size + 1, '\0');
    // For a stated size of 10, the first call asks for 11 bytes and must get 10; the second must
    // find the end. A longer or shorter entry fails the first comparison.
    if (!entry || zip_fread(entry.get(), bytes.data(), size + 1) != static_cast<zip_int64_t>(size)
        || zip_fread(entry.get(), &bytes.back(), 1) != 0)
        ThrowDamaged(part + " cannot be unpacked");
    bytes.pop_back();
    return bytes;
}

pugi::xml_document Package::ReadXml(const String& part, StringRef rootName) const
{
    const String bytes = readPart(part, true);
    pugi::xml_document document;
    // By default pugixml drops text that is nothing but white space. The extra flag keeps it where
    // it is an element's sole content, such as a run holding one space.
    const auto parsed
        = document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed)
        ThrowDamaged(String::Format("{} is not well-formed ({})", part, parsed.description()));
    if (NestingCheck check; !document.traverse(check))
        ThrowDamaged(part + " is nested too deeply");
    if (LocalName(document.document_element()) != rootName)
        ThrowDamaged(String::Format("{} does not hold a \"{}\" element", part, rootName));
    return document;
}

}
