#pragma once

#include "ZorlinCore/Files/FileDescriptor.h"
#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/Files/Stream.h"

#include <vector>

namespace Zorlin {

enum class FileMode {
    Read, ///< The file must exist.
    Write, ///< Creates or empties the file.
    Append, ///< Creates the file when missing, and starts at its end.
    ReadWrite, ///< Creates the file when missing.
};

/// A buffered stream over a file. A failing system call throws IOException, and any use of a stream that is not open
/// throws InvalidOperationException. To save over a file that matters, use FileSystem::WriteAtomically instead.
class FileStream final : public Stream {
public:
    FileStream() = default;
    FileStream(const Path& path, FileMode mode);
    /// Takes over a file that is open already, such as one opened below a folder's descriptor, in the mode that it was
    /// opened for. Reading starts at its beginning.
    FileStream(FileDescriptor file, FileMode mode);
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    /// Closes, but can only log a failure: a writer that needs to know calls Close.
    ~FileStream() override;

    void Open(const Path& path, FileMode mode);
    void Open(FileDescriptor file, FileMode mode);
    bool IsOpen() const { return m_file.IsOpen(); }

    /// Hands the buffered bytes to the operating system.
    void Flush();

    /// Brings what was written to the disk and closes the file. Does nothing when it is not open.
    void Close();

    std::uint64_t Read(void* buffer, std::uint64_t count) override;
    std::uint64_t Write(const void* data, std::uint64_t count) override;
    void Seek(std::int64_t offset, SeekOrigin origin) override;

    /// The length that the file had when it was opened.
    std::uint64_t GetLength() const override;
    /// Whether it holds its bytes, as opposed to a device, a pipe or a socket, whose length tells nothing.
    bool IsRegularFile() const;
    std::uint64_t GetPosition() const override;

private:
    void requireOpen() const;
    std::uint64_t readBuffered(char* destination, std::uint64_t count);

    FileDescriptor m_file;
    FileMode m_mode = FileMode::Read;
    std::uint64_t m_length = 0;
    bool m_isRegular = false;
    std::uint64_t m_position = 0;

    std::vector<char> m_readAhead;
    std::uint64_t m_readAheadStart = 0;

    /// Bytes not yet handed to the system; they end at m_position.
    std::vector<char> m_unwritten;
};

}
