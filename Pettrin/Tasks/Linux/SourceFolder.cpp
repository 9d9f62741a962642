#include "Pettrin/Tasks/SourceFolder.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/SystemError.h"
#include "ZorlinCore/Files/FileStream.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <array>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Quillon::Setup {

using namespace Zorlin;

namespace {

constexpr mode_t ProgramPermissions = 0755;
constexpr mode_t DataPermissions = 0644;
constexpr std::size_t ChunkSize = 64 * 1024;

template <typename Call>
auto retryInterrupted(Call call)
{
    while (true) {
        if (const auto result = call(); result >= 0 || errno != EINTR)
            return result;
    }
}

struct stat getStatus(const FileDescriptor& file)
{
    struct stat status { };
    if (fstat(file.Get(), &status) != 0)
        ThrowIOException(errno);
    return status;
}

/// Whether an opening below the folder failed with this error for a link or a mount on the way.
bool isRefused(int error)
{
    return error == ELOOP || error == EXDEV;
}

/// Reads from the start, whatever has been read before.
template <typename Consume>
void readAll(const FileDescriptor& file, const Consume& consume)
{
    std::array<char, ChunkSize> chunk{};
    for (off_t offset = 0;;) {
        const ssize_t count = retryInterrupted([&] { return pread(file.Get(), chunk.data(), chunk.size(), offset); });
        if (count < 0)
            ThrowIOException(errno);
        if (count == 0)
            return;
        consume(StringRef(chunk.data(), count));
        offset += count;
    }
}

}

SourceFile::SourceFile(FileDescriptor file, String name)
    : m_file(std::move(file))
    , m_name(std::move(name))
{
}

void SourceFile::CopyTo(const Path& target) const
{
    const struct stat status = getStatus(m_file);
    const mode_t permissions = (status.st_mode & S_IXUSR) != 0 ? ProgramPermissions : DataPermissions;
    const std::array<timespec, 2> times{status.st_atim, status.st_mtim};
    const auto setAttributes = [&](const Path& file) {
        if (chmod(file.c_str(), permissions) != 0 || utimensat(AT_FDCWD, file.c_str(), times.data(), 0) != 0)
            ThrowIOException(errno);
    };
    // A new file takes its name with its permissions already, so that a copy killed just after it took the name is
    // still a program that runs; one that replaces a file keeps that one's until it has its place.
    FileSystem::ReplaceAtomically(target, [&](const Path& temporary) {
        FileStream output(temporary, FileMode::Write);
        readAll(m_file, [&](StringRef bytes) { output.Write(bytes.data(), bytes.size()); });
        output.Close();
        setAttributes(temporary);
    });
    setAttributes(target);
}

String SourceFile::ReadAll(std::uint64_t maxBytes) const
{
    // A second descriptor of the file that was opened, for the stream to own; it reads from the start by position.
    FileDescriptor copy(retryInterrupted([&] { return fcntl(m_file.Get(), F_DUPFD_CLOEXEC, 0); }));
    if (!copy)
        ThrowIOException(errno);
    FileStream stream(std::move(copy), FileMode::Read);
    return FileSystem::ReadAllBytes(stream, m_name, maxBytes);
}

bool SourceFile::IsCopiedTo(const Path& target) const
{
    FileStream copy(target, FileMode::Read);
    if (copy.GetLength() != static_cast<std::uint64_t>(getStatus(m_file).st_size))
        return false;
    bool isSame = true;
    String copied;
    readAll(m_file, [&](StringRef bytes) {
        copied.resize(bytes.size());
        isSame = isSame && copy.Read(copied.data(), copied.size()) == bytes.size() && copied == bytes;
    });
    return isSame;
}

/// The folder's own path has no link, since it comes from the running program's: one that appears on the way was put
/// there meanwhile, and could lead to another user's folder, all of whose files that user owns.
FileDescriptor SourceFolder::openFolder(const Path& folder, Scope scope)
{
    open_how how{.flags = O_PATH | O_DIRECTORY | O_CLOEXEC,
        .resolve = scope == Scope::AllUsers ? std::uint64_t{RESOLVE_NO_SYMLINKS} : std::uint64_t{0}};
    FileDescriptor opened(retryInterrupted(
        [&] { return static_cast<int>(syscall(SYS_openat2, AT_FDCWD, folder.c_str(), &how, sizeof how)); }));
    if (!opened && errno == ELOOP)
        ZORLIN_THROW(
            std::runtime_error(String::Format("インストール元のフォルダーのパスにリンクがあります ({})", folder)));
    if (!opened)
        ThrowIOException(errno);
    return opened;
}

SourceFolder::SourceFolder(const Path& folder, Scope scope)
    : m_folder(openFolder(folder, scope))
    , m_path(folder)
    , m_scope(scope)
{
}

FileDescriptor SourceFolder::openBelow(int folder, const String& path, int flags) const
{
    // The kernel resolves the whole path at once, so nothing can be swapped between a check and the opening.
    const std::uint64_t mountRule = m_scope == Scope::AllUsers ? RESOLVE_NO_XDEV : 0;
    open_how how{.flags = static_cast<std::uint64_t>(flags | O_NOFOLLOW | O_CLOEXEC),
        .resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS | mountRule};
    return FileDescriptor(retryInterrupted(
        [&] { return static_cast<int>(syscall(SYS_openat2, folder, path.c_str(), &how, sizeof how)); }));
}

SourceFile SourceFolder::Open(StringRef relativePath) const
{
    const String path(relativePath);
    FileDescriptor file = openBelow(m_folder.Get(), path, O_RDONLY | O_NONBLOCK);
    if (!file && isRefused(errno))
        ZORLIN_THROW(std::runtime_error(
            String::Format("リンク、フォルダーの外または別のボリュームを指しています ({})", m_path / path)));
    if (!file)
        ThrowIOException(errno);
    const struct stat status = getStatus(file);
    if (!S_ISREG(status.st_mode))
        ZORLIN_THROW(std::runtime_error(String::Format("通常のファイルではありません ({})", m_path / path)));
    // A hard link lets anybody put another user's file into a folder that he may write to.
    if (m_scope == Scope::AllUsers && status.st_uid != getStatus(m_folder).st_uid)
        ZORLIN_THROW(std::runtime_error(
            String::Format("インストール元のフォルダーの所有者のファイルではありません ({})", m_path / path)));
    return SourceFile(std::move(file), path);
}

std::optional<List<String>> SourceFolder::ListFiles(StringRef relativeFolder) const
{
    const String path(relativeFolder);
    FileDescriptor folder = openBelow(m_folder.Get(), path, O_RDONLY | O_DIRECTORY);
    if (!folder && (errno == ENOTDIR || isRefused(errno)))
        return std::nullopt;
    if (!folder && errno == ENOENT)
        return List<String>();
    if (!folder)
        ThrowIOException(errno);
    List<String> files;
    listBelow(std::move(folder), path == "." ? String() : path + "/", files);
    return files;
}

void SourceFolder::listBelow(FileDescriptor folder, const String& prefix, List<String>& files) const
{
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(fdopendir(folder.Get()), closedir);
    if (!listing)
        ThrowIOException(errno);
    (void)folder.Release();

    std::map<String, bool> entries; // Whether each is a folder, in sorted order.
    while (true) {
        errno = 0;
        const dirent* entry = readdir(listing.get());
        if (!entry && errno != 0)
            ThrowIOException(errno);
        if (!entry)
            break;
        const StringRef name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat status { };
        const bool isFolder = entry->d_type == DT_UNKNOWN
            ? fstatat(dirfd(listing.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode)
            : entry->d_type == DT_DIR;
        entries.emplace(name, isFolder);
    }

    const int listed = dirfd(listing.get());
    for (const auto& [name, isFolder] : entries) {
        FileDescriptor child = isFolder ? openBelow(listed, name, O_RDONLY | O_DIRECTORY) : FileDescriptor();
        if (child)
            listBelow(std::move(child), prefix + name + "/", files);
        else if (!isFolder || isRefused(errno))
            files.Add(prefix + name);
        else
            ThrowIOException(errno);
    }
}

}
