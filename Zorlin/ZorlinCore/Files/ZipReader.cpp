/*
 * Unpacks zip archives by letting libzip read from a Stream. Archive opens libzip on a callback
 * source, and libzip calls back into serve for what it needs while entries are listed or unpacked.
 * Errors take a second step: fail stores one and returns -1, and libzip then asks for it. An
 * archive that did not open leaves a null handle, on which GetHandle throws in later calls.
 */
#include "ZorlinCore/Files/ZipReader.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/ScopeGuard.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <zip.h>

namespace Zorlin {

namespace {

/// Archivers mark a folder by a name that ends with a slash, and most by the attributes of the system that made the
/// archive as well: those of MS-DOS, which Windows and Unix archivers also fill, and the Unix mode above them.
bool isFolder(zip_t* archive, const zip_stat_t& status)
{
    if (std::string_view(status.name).ends_with('/'))
        return true;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, status.index, 0, &system, &attributes) != 0)
        return false;
    constexpr zip_uint32_t DosFolder = 0x10;
    constexpr zip_uint32_t UnixType = 0170000;
    constexpr zip_uint32_t UnixFolder = 0040000;
    const zip_uint32_t mode = attributes >> 16;
    switch (system) {
    case ZIP_OPSYS_UNIX:
        // The type bits form a number, not flags, so they are compared whole: 0040755 masks to
        // 0040000 and is a folder, while 0060644, a block device, masks to 0060000 and is not,
        // though it holds the same bit. A mode of 0 says nothing, so the DOS bit decides.
        return mode != 0 ? (mode & UnixType) == UnixFolder : (attributes & DosFolder) != 0;
    case ZIP_OPSYS_DOS:
    case ZIP_OPSYS_WINDOWS_NTFS:
    case ZIP_OPSYS_VFAT:
        return (attributes & DosFolder) != 0;
    default:
        return false;
    }
}

}

/// A libzip archive together with the source that serves libzip's requests from the stream.
class ZipReader::Archive {
public:
    explicit Archive(Stream& stream)
        : m_stream(stream)
    {
        zip_error_init(&m_error);
        // libzip would take an empty stream for an archive that is yet to be written.
        if (m_stream.GetLength() == 0)
            return;
        // libzip keeps this pointer for its callbacks, so the object must stay at one address: it
        // cannot be copied, and the reader holds it through a pointer.
        zip_source_t* source = zip_source_function_create(&Archive::serveSafely, this, nullptr);
        if (!source)
            return;
        m_handle = zip_open_from_source(source, 0, nullptr);
        // The archive handle takes over the source only when the open succeeds; after a failure it
        // is still ours to free.
        if (!m_handle)
            zip_source_free(source);
    }

    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    ~Archive()
    {
        // Discarding closes the archive without writing anything back and frees the source. That
        // can still call into this object, so the error is finalised afterwards.
        if (m_handle)
            zip_discard(m_handle);
        zip_error_fini(&m_error);
    }

    zip_t* GetHandle() const
    {
        if (!m_handle)
            throw InvalidOperationException("zip is not opened");
        return m_handle;
    }

private:
    /// No exception of the stream may pass through libzip.
    static zip_int64_t serveSafely(void* self, void* data, zip_uint64_t length, zip_source_cmd_t request)
    {
        auto& archive = *static_cast<Archive*>(self);
        try {
            return archive.serve(data, length, request);
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
            return archive.fail(ZIP_ER_READ, EIO);
        }
    }

    zip_int64_t serve(void* data, zip_uint64_t length, zip_source_cmd_t request)
    {
        switch (request) {
        case ZIP_SOURCE_OPEN:
            // Rewinds on each open, so the archive is taken from the stream's start, wherever the
            // stream stood when it was handed over.
            m_stream.Seek(0, SeekOrigin::Begin);
            return 0;
        case ZIP_SOURCE_READ:
            return static_cast<zip_int64_t>(m_stream.Read(data, length));
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_STAT:
            return length < sizeof(zip_stat_t) ? fail(ZIP_ER_INVAL) : describe(*static_cast<zip_stat_t*>(data));
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&m_error, data, length);
        case ZIP_SOURCE_SEEK:
            return length < sizeof(SeekRequest) ? fail(ZIP_ER_INVAL) : seek(*static_cast<SeekRequest*>(data));
        case ZIP_SOURCE_TELL:
            return static_cast<zip_int64_t>(m_stream.GetPosition());
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_SEEKABLE;
        default:
            // Requests for writing end here, in step with the seekable, read-only set announced
            // above.
            return -1;
        }
    }

    zip_int64_t describe(zip_stat_t& status) const
    {
        zip_stat_init(&status);
        // To libzip the source is plain stored bytes, so both sizes are the stream's length; the
        // compression inside the archive does not show here.
        status.size = status.comp_size = m_stream.GetLength();
        status.mtime = 0;
        status.comp_method = ZIP_CM_STORE;
        status.encryption_method = ZIP_EM_NONE;
        status.valid
            = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_MTIME | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
        return sizeof(status);
    }

    using SeekRequest = zip_source_args_seek_t;

    zip_int64_t seek(const SeekRequest& request)
    {
        if (request.whence == SEEK_SET)
            m_stream.Seek(request.offset, SeekOrigin::Begin);
        else if (request.whence == SEEK_CUR)
            m_stream.Seek(request.offset, SeekOrigin::Current);
        else if (request.whence == SEEK_END)
            m_stream.Seek(request.offset, SeekOrigin::End);
        else
            return fail(ZIP_ER_INVAL);
        return static_cast<zip_int64_t>(m_stream.GetPosition());
    }

    zip_int64_t fail(int zipError, int systemError = 0)
    {
        zip_error_set(&m_error, zipError, systemError);
        return -1;
    }

    Stream& m_stream;
    zip_error_t m_error{};
    zip_t* m_handle = nullptr;
};

ZipReader::ZipReader(Stream& stream)
    : m_archive(std::make_unique<Archive>(stream))
{
}

ZipReader::~ZipReader() = default;

List<ZipEntry> ZipReader::GetEntries() const
{
    zip_t* const archive = m_archive->GetHandle();
    const zip_int64_t count = zip_get_num_entries(archive, 0);

    List<ZipEntry> entries;
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t status;
        if (zip_stat_index(archive, index, 0, &status) != 0)
            throw InvalidOperationException("failed to stat entry");
        entries.Add(
            {status.name, status.index, status.mtime, status.size, status.comp_size, isFolder(archive, status)});
    }
    return entries;
}

std::shared_ptr<MemoryStream> ZipReader::ReadEntry(const ZipEntry& entry) const
{
    auto content = std::make_shared<MemoryStream>();
    CopyEntry(entry, *content);
    content->Seek(0, SeekOrigin::Begin);
    return content;
}

void ZipReader::CopyEntry(const ZipEntry& entry, Stream& destination) const
{
    zip_file_t* const file = zip_fopen_index(m_archive->GetHandle(), entry.index, 0);
    if (!file)
        throw InvalidOperationException("failed to open entry");
    const ScopeGuard close([&] { zip_fclose(file); });

    // The listed size is only a claim, so what is written grows with the bytes that really come, and stops past it.
    // libzip verifies the checksum on the read that finds the end.
    std::array<char, 32 * 1024> chunk;
    std::uint64_t written = 0;
    zip_int64_t count = 0;
    // The test is "<=" so that one more read follows the last listed byte. With 10 listed and 10
    // read, that read gives 0 at the true end, or a negative count when the checksum is wrong. An
    // empty entry is read once for the same reason.
    while (written <= entry.size && (count = zip_fread(file, chunk.data(), chunk.size())) > 0) {
        const auto bytes = static_cast<std::uint64_t>(count);
        destination.Write(chunk.data(), std::min(bytes, entry.size + 1 - written));
        written += bytes;
    }
    // A total that differs means that the entry ended early or went past its listed size.
    if (count < 0 || written != entry.size)
        throw InvalidOperationException("failed to read entry");
}

}
