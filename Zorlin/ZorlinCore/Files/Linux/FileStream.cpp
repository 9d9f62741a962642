/*
 * Reads and writes a file at a position the stream keeps itself, with one buffer for bytes read
 * ahead and one for bytes not yet written. The unwritten bytes end at m_position, so Read and Seek
 * flush before they move it, and Write drops the read-ahead, which it may outdate. Flush hands the
 * bytes to the system, and Close also syncs a stream opened for writing.
 */
#include "ZorlinCore/Files/FileStream.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/Linux/SystemCall.h"
#include "ZorlinCore/ScopeGuard.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zorlin {

namespace {

constexpr std::uint64_t BufferSize = 32 * 1024;

int getOpenFlags(FileMode mode)
{
    switch (mode) {
    case FileMode::Read:
        return O_RDONLY;
    case FileMode::Write:
        return O_WRONLY | O_CREAT | O_TRUNC;
    case FileMode::Append:
        // Nothing keeps a second writer out, so the system has to find the end for each write.
        return O_WRONLY | O_CREAT | O_APPEND;
    case FileMode::ReadWrite:
        return O_RDWR | O_CREAT;
    }
    ThrowIOException(ENOENT);
}

struct stat getStatus(const FileDescriptor& file)
{
    struct stat status { };
    CheckedSystemCall([&] { return fstat(file.Get(), &status); });
    return status;
}

std::uint64_t readAt(const FileDescriptor& file, char* destination, std::uint64_t count, std::uint64_t position)
{
    return CheckedSystemCall([&] { return pread(file.Get(), destination, count, static_cast<off_t>(position)); });
}

void writeAt(const FileDescriptor& file, const char* data, std::uint64_t count, std::uint64_t position)
{
    // pwrite may take fewer bytes than asked, so the rest is sent on from where it stopped.
    for (std::uint64_t done = 0; done < count;) {
        done += CheckedSystemCall(
            [&] { return pwrite(file.Get(), data + done, count - done, static_cast<off_t>(position + done)); });
    }
}

}

FileStream::FileStream(const Path& path, FileMode mode)
{
    Open(path, mode);
}

FileStream::FileStream(FileDescriptor file, FileMode mode)
{
    Open(std::move(file), mode);
}

FileStream::~FileStream()
{
    // An exception must not leave a destructor, so a failed last write is only logged; calling
    // Close first reports it.
    try {
        Close();
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

void FileStream::Open(const Path& path, FileMode mode)
{
    // Comes before the new open: if both are one file, bytes flushed after O_TRUNC would land in
    // the emptied file.
    Close();

    // Without O_NONBLOCK, opening a named pipe would wait for its other end for ever. Files ignore the flag.
    const int flags = getOpenFlags(mode) | O_CLOEXEC | O_NONBLOCK;
    Open(FileDescriptor(CheckedSystemCall([&] { return open(path.c_str(), flags, DEFFILEMODE); })), mode);
}

void FileStream::Open(FileDescriptor file, FileMode mode)
{
    Close();
    // A folder can be opened for reading, so it is refused here, before any member is set: the
    // stream then stays closed.
    const auto status = getStatus(file);
    if (S_ISDIR(status.st_mode))
        ThrowIOException(EISDIR);

    m_file = std::move(file);
    m_mode = mode;
    m_length = status.st_size;
    m_isRegular = S_ISREG(status.st_mode);
    m_position = mode == FileMode::Append ? m_length : 0;
    m_readAhead.clear();
}

void FileStream::Flush()
{
    requireOpen();
    // Bytes that could not be written are dropped, so that the failure is reported once.
    const ScopeGuard forget([this] { m_unwritten.clear(); });
    writeAt(m_file, m_unwritten.data(), m_unwritten.size(), m_position - m_unwritten.size());
}

void FileStream::Close()
{
    if (!IsOpen())
        return;

    const ScopeGuard close([this] { m_file.Reset(); });
    Flush();
    // EINVAL only says that this kind of file has no disk to reach.
    if (m_mode != FileMode::Read && fsync(m_file.Get()) != 0 && errno != EINVAL)
        ThrowIOException(errno);
}

std::uint64_t FileStream::Read(void* buffer, std::uint64_t count)
{
    Flush();
    std::uint64_t done = 0;
    while (done < count) {
        const auto moved = readBuffered(static_cast<char*>(buffer) + done, count - done);
        if (moved == 0)
            break;
        done += moved;
        m_position += moved;
    }
    return done;
}

std::uint64_t FileStream::readBuffered(char* destination, std::uint64_t count)
{
    // With a block of 32768 bytes from 40000, a read of 1000 at 72000 gets the last 768; Read then
    // calls again at 72768, which lies outside and loads the next block.
    if (m_position < m_readAheadStart || m_position >= m_readAheadStart + m_readAhead.size()) {
        if (count >= BufferSize)
            return readAt(m_file, destination, count, m_position);

        // Moved out first, so that a failed read leaves no stale or unfilled block. At the end of
        // the file the block shrinks to nothing and 0 is returned.
        auto block = std::exchange(m_readAhead, {});
        block.resize(BufferSize);
        block.resize(readAt(m_file, block.data(), block.size(), m_position));
        m_readAhead = std::move(block);
        m_readAheadStart = m_position;
    }

    const auto offset = m_position - m_readAheadStart;
    count = std::min(count, m_readAhead.size() - offset);
    std::memcpy(destination, m_readAhead.data() + offset, count);
    return count;
}

std::uint64_t FileStream::Write(const void* data, std::uint64_t count)
{
    requireOpen();
    if (m_mode == FileMode::Read)
        ThrowIOException(EBADF);

    m_readAhead.clear();
    // With 20000 bytes waiting, 20000 more would pass 32768, so the first go out and the new ones
    // wait.
    if (m_unwritten.size() + count > BufferSize)
        Flush();

    const auto* bytes = static_cast<const char*>(data);
    if (count > BufferSize)
        writeAt(m_file, bytes, count, m_position);
    else
        m_unwritten.insert(m_unwritten.end(), bytes, bytes + count);
    m_position += count;
    return count;
}

void FileStream::Seek(std::int64_t offset, SeekOrigin origin)
{
    Flush();
    // The end is asked for after the flush, since m_length keeps the size found at opening.
    std::uint64_t base = 0;
    if (origin == SeekOrigin::Current)
        base = m_position;
    else if (origin == SeekOrigin::End)
        base = getStatus(m_file).st_size;

    // From 10, an offset of -4 wraps round to 6; -20 gives a value that is -10 when signed and is
    // refused.
    const std::uint64_t position = base + offset;
    if (static_cast<std::int64_t>(position) < 0)
        ThrowIOException(EINVAL);
    m_position = position;
}

std::uint64_t FileStream::GetLength() const
{
    requireOpen();
    return m_length;
}

bool FileStream::IsRegularFile() const
{
    requireOpen();
    return m_isRegular;
}

std::uint64_t FileStream::GetPosition() const
{
    requireOpen();
    return m_position;
}

void FileStream::requireOpen() const
{
    if (!IsOpen())
        throw InvalidOperationException("ストリームが開かれていません");
}

}
