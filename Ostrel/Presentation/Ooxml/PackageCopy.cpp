/*
 * Collects changes to a package in memory and writes them with the untouched parts into a new zip
 * file. Edit parses a part of the original on first use; the Add methods invent a free name,
 * declare its content type and store XML, bytes or a file's path. AddRelationship then links a
 * part to another and returns the id for use in the XML. SaveAs serializes the documents and
 * writeEntries lays the changed and new parts over the original's entries, so the original must
 * stay open until then.
 */
#include "Ostrel/Presentation/Ooxml/PackageCopy.h"

#include "Ostrel/Presentation/Ooxml/Relationships.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <exception>
#include <sstream>
#include <zip.h>

namespace Ostrel::Ooxml {

using namespace Zorlin;

namespace {

// Handed to libzip as a bare pointer, so it has to live until zip_close has returned.
struct CheckpointState {
    const std::function<void()>& checkpoint;
    std::exception_ptr thrown;
};

int askCheckpoint(zip_t*, void* state)
{
    auto& stop = *static_cast<CheckpointState*>(state);
    try {
        stop.checkpoint();
        return 0;
    } catch (...) {
        stop.thrown = std::current_exception();
        // Any value but 0 makes libzip cancel the writing.
        return 1;
    }
}

constexpr StringRef StandardTypeBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr StringRef NoRelationships
    = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"/>)";

String serialize(const pugi::xml_document& document)
{
    std::ostringstream text;
    text << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    // The declaration is written by hand above, so pugixml must not add another. Raw format adds
    // no indentation, which could otherwise turn up as text.
    document.save(text, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return std::move(text).str();
}

// For the parts with a single vocabulary, whose prefix is whatever their root has.
Node appendWithParentsPrefix(Node parent, StringRef localName)
{
    const StringRef parentName = parent.name();
    // For "ct:Types" the local name takes 5 of 8 characters, which leaves "ct:", and the child
    // becomes "ct:Override". A root without a prefix gives an empty one.
    const StringRef prefix = parentName.substr(0, parentName.size() - LocalName(parent).size());
    return parent.append_child((prefix + localName).c_str());
}

// `code` is the system's error number, so that callers can tell a full disk.
[[noreturn]] void throwWriteFailure(const Path& file, StringRef reason, int code = 0)
{
    ZORLIN_THROW(IOException(String::Format("failed to write {}: {}", file, reason), code));
}

int GetSystemError(zip* archive)
{
    const zip_error_t* error = zip_get_error(archive);
    return zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error) : 0;
}

}

PackageCopy::PackageCopy(const Package& original)
    : m_original(original)
{
}

// Later calls return the same document, so edits add up. Parts made by AddXml are found here too,
// though the original lacks them; rootName is checked just when a part is read from the original.
Node PackageCopy::Edit(const String& part, StringRef rootName)
{
    if (!m_documents.contains(part))
        m_documents.emplace(part, m_original.ReadXml(part, rootName));
    return m_documents.at(part).document_element();
}

String PackageCopy::declarePart(StringRef pattern, StringRef contentType)
{
    String part;
    int number = 0;
    // Takes the first number that is free in the original and among the parts added so far. With
    // media1 and media2 present, it is media3.
    do {
        part = String::Format(pattern, ++number);
    } while (
        m_documents.contains(part) || m_bytes.contains(part) || m_files.contains(part) || m_original.HasPart(part));

    const Node entry = appendWithParentsPrefix(Edit("[Content_Types].xml", "Types"), "Override");
    // Content types name parts with a leading "/", which the names used by Package lack.
    SetAttribute(entry, "PartName", "/" + part);
    SetAttribute(entry, "ContentType", contentType);
    return part;
}

String PackageCopy::AddXml(StringRef pattern, StringRef contentType, StringRef xml)
{
    // The name counts as taken once something is stored under it, so that happens before another
    // part is declared.
    String part = declarePart(pattern, contentType);
    AppendXml(m_documents[part], xml);
    return part;
}

String PackageCopy::AddBytes(StringRef pattern, StringRef contentType, StringRef bytes)
{
    return m_bytes.emplace(declarePart(pattern, contentType), bytes).first->first;
}

String PackageCopy::AddFile(StringRef pattern, StringRef contentType, const Path& file)
{
    return m_files.emplace(declarePart(pattern, contentType), file).first->first;
}

String PackageCopy::AddRelationship(const String& source, StringRef type, const String& target)
{
    const String storage = Relationships::GetStoragePart(source);
    // A part without relationships has no storage part yet, and Edit would throw for it; an empty
    // one is made first.
    if (!m_documents.contains(storage) && !m_original.HasPart(storage))
        AppendXml(m_documents[storage], NoRelationships);
    const Node root = Edit(storage, "Relationships");

    String id;
    int number = 0;
    do {
        id = String::Format("rId{}", ++number);
    } while (root.find_child_by_attribute("Id", id.c_str()));

    const Node entry = appendWithParentsPrefix(root, "Relationship");
    SetAttribute(entry, "Id", id);
    // A short name such as "audio" is completed with the standard base, while a type containing
    // "/" is used whole.
    SetAttribute(entry, "Type", type.Contains("/") ? String(type) : StandardTypeBase + type);
    // Targets are relative to the source's folder: from ppt/slides/slide1.xml,
    // ppt/media/media1.wav becomes ../media/media1.wav.
    SetAttribute(entry, "Target", Path("/" + source).GetParent().GetRelativePath("/" + target));
    return id;
}

void PackageCopy::SaveAs(const Path& file, const std::function<void()>& checkpoint) const
{
    // libzip gets pointers into these strings and does not copy them, so the map has to live until
    // writeEntries has closed the archive.
    std::map<String, String> contents = m_bytes;
    for (const auto& [part, document] : m_documents)
        contents.emplace(part, serialize(document));
    writeEntries(file, contents, checkpoint);
}

void PackageCopy::writeEntries(
    const Path& file, const std::map<String, String>& contents, const std::function<void()>& checkpoint) const
{
    // libzip writes a temporary file and renames it when the archive is closed.
    ZipHandle archive(zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr));
    if (!archive)
        throwWriteFailure(file, "it cannot be created");
    // The archive is written in zip_close, which asks this as it copies; what the checkpoint throws cannot cross
    // libzip, so it is kept and thrown once libzip has given up and removed its temporary file.
    CheckpointState stop{checkpoint, nullptr};
    if (checkpoint)
        zip_register_cancel_callback_with_state(archive.get(), askCheckpoint, nullptr, &stop);
    const auto add = [&](const char* name, zip_source_t* source) {
        // The archive owns a source once it has been added; after a failure it is still ours to
        // free. ZIP_FL_OVERWRITE lets a later entry replace one of the same name.
        if (!source || zip_file_add(archive.get(), name, source, ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
            throwWriteFailure(
                file, String::Format("{} ({})", zip_strerror(archive.get()), name), GetSystemError(archive.get()));
        }
    };

    zip* const original = m_original.GetArchive();
    // The original's entries go in first, so that changed parts added below replace them.
    for (zip_int64_t index = 0; index < zip_get_num_entries(original, 0); ++index)
        add(zip_get_name(original, index, 0), zip_source_zip(archive.get(), original, index, 0, 0, -1));
    // A part of the original keeps the name that it had there.
    const auto nameOf = [&](const String& part) {
        // The search ignores case but overwriting needs the exact name. Without this, a part asked
        // for in other letters would end up in the file twice.
        const std::int64_t replaced = m_original.FindEntry(part);
        return replaced >= 0 ? zip_get_name(original, replaced, 0) : part.c_str();
    };
    for (const auto& [part, bytes] : contents)
        add(nameOf(part), zip_source_buffer(archive.get(), bytes.data(), bytes.size(), 0));
    for (const auto& [part, source] : m_files)
        add(nameOf(part), zip_source_file(archive.get(), source.c_str(), 0, 0));

    if (zip_close(archive.get()) != 0) {
        // A checkpoint's exception comes before libzip's own message, which would merely report
        // the cancellation. Either way the handle still owns the archive and discards it.
        if (stop.thrown)
            std::rethrow_exception(stop.thrown);
        throwWriteFailure(file, zip_strerror(archive.get()), GetSystemError(archive.get()));
    }
    // A successful zip_close has already freed the archive, so the handle must let go of it or it
    // would be freed again.
    std::ignore = archive.release();
}

}
