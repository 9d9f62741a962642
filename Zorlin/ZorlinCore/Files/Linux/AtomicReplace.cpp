#include "ZorlinCore/Files/FileStream.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/Linux/Leftovers.h"
#include "ZorlinCore/Files/Linux/SystemCall.h"
#include "ZorlinCore/ScopeGuard.h"

#include <array>
#include <fcntl.h>
#include <random>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Zorlin::FileSystem {

namespace {

constexpr StringRef TemporaryPrefix = ".saving";

FileDescriptor openFile(const Path& path, int flags, mode_t permissions = 0)
{
    return FileDescriptor(CheckedSystemCall([&] { return open(path.c_str(), flags | O_CLOEXEC, permissions); }));
}

/// Renaming asks only the folder's permission, so what must not be overwritten is refused here.
std::optional<mode_t> getPermissionsOfReplaceableFile(const Path& path)
{
    struct stat status { };
    if (stat(path.c_str(), &status) != 0)
        return std::nullopt;
    if (!S_ISREG(status.st_mode))
        ThrowIOException(S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
    CheckedSystemCall([&] { return access(path.c_str(), W_OK); });
    return status.st_mode & ACCESSPERMS;
}

/// Hidden, and with the target's extension, from which some writers take the format.
Path makeTemporaryName(const Path& target)
{
    constexpr std::size_t LongestExtension = 16;
    std::random_device random;
    const auto extension = target.GetExtension().substr(0, LongestExtension);
    return target.GetParent()
        / String::Format("{}{:08x}{:08x}.{}", MarkAsOurs(TemporaryPrefix), random(), random(), extension);
}

/// Locked until the file has its name, so that no other process takes it for a leftover meanwhile. One that another
/// process took in hand before it was locked is that one's to remove.
std::pair<Path, EntryLock> createLockedTemporary(const Path& target, mode_t permissions)
{
    constexpr int Attempts = 100;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const Path temporary = makeTemporaryName(target);
        openFile(temporary, O_WRONLY | O_CREAT | O_EXCL, permissions);
        if (auto lock = EntryLock::TakeNew(temporary))
            return {temporary, *std::move(lock)};
    }
    ThrowIOException(ENOLCK);
}

/// Makes the new name outlast a power failure. The file is in place either way, so a failure is no error.
void syncDirectory(const Path& directory)
{
    if (const FileDescriptor handle{open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)})
        fsync(handle.Get());
}

using FileCreator = std::function<void(const Path&)>;

void replaceFile(const Path& path, std::optional<mode_t> permissions, const FileCreator& create)
{
    if (path.IsEmpty())
        ThrowIOException(ENOENT);

    const Path target = GetCanonicalPath(path);
    if (const auto existing = getPermissionsOfReplaceableFile(target); !permissions)
        permissions = existing;

    RemoveLeftovers(target.GetParent(), TemporaryPrefix);
    const auto locked = createLockedTemporary(target, permissions ? S_IRUSR | S_IWUSR : DEFFILEMODE);
    const Path& temporary = locked.first;
    ScopeGuard removeTemporary([&] { unlink(temporary.c_str()); });
    create(temporary);

    const auto file = openFile(temporary, O_RDONLY);
    // A file system without permissions, as on many USB drives, refuses this but can hold the file all the same.
    if (permissions)
        fchmod(file.Get(), *permissions);
    CheckedSystemCall([&] { return fsync(file.Get()); });
    CheckedSystemCall([&] { return rename(temporary.c_str(), target.c_str()); });
    removeTemporary.Dismiss();
    syncDirectory(target.GetParent());
}

void copyInSteps(Stream& input, Stream& output, const std::function<void()>& checkpoint)
{
    constexpr std::size_t StepBytes = 1 << 20;
    std::vector<char> step(StepBytes);
    for (;;) {
        if (checkpoint)
            checkpoint();
        const std::uint64_t count = input.Read(step.data(), step.size());
        if (count == 0)
            break;
        output.Write(step.data(), count);
    }
}

}

void RemoveUnfinishedReplacements(const Path& folder)
{
    RemoveLeftovers(folder, TemporaryPrefix);
}

void RemoveTemporaryLeftovers(const Path& folder)
{
    RemoveLeftovers(folder);
}

void ReplaceAtomically(const Path& path, const FileCreator& create)
{
    replaceFile(path, std::nullopt, create);
}

bool RenameWithoutReplacing(const Path& from, const Path& to)
{
    int result = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    // A volume that cannot rename so may still make a second name, which is refused just as well when taken.
    if (result != 0 && errno == EINVAL && (result = link(from.c_str(), to.c_str())) == 0)
        unlink(from.c_str());
    if (result == 0)
        return true;
    if (errno == EEXIST)
        return false;
    ThrowIOException(errno);
}

void CopyFile(const Path& source, const Path& destination, const std::function<void()>& checkpoint)
{
    FileStream input(source, FileMode::Read);
    RequireRegularFile(input, source);
    struct stat status { };
    CheckedSystemCall([&] { return stat(source.c_str(), &status); });

    // The copy is writable even when the source is not, so that a later copy can replace it.
    replaceFile(destination, (status.st_mode & ACCESSPERMS) | S_IWUSR, [&](const Path& temporary) {
        FileDescriptor file = openFile(temporary, O_WRONLY | O_TRUNC);
        const int descriptor = file.Get();
        FileStream output(std::move(file), FileMode::Write);
        // A copy that fails is removed, so what it wrote need not reach the disk first, as closing it would make it:
        // gigabytes take seconds.
        ScopeGuard discard([descriptor] { [[maybe_unused]] const int ignored = ftruncate(descriptor, 0); });
        copyInSteps(input, output, checkpoint);
        output.Close();
        discard.Dismiss();
        const std::array times{status.st_atim, status.st_mtim};
        CheckedSystemCall([&] { return utimensat(AT_FDCWD, temporary.c_str(), times.data(), 0); });
    });
}

void SyncVolume(const Path& path)
{
    if (const FileDescriptor handle{open(path.c_str(), O_RDONLY | O_CLOEXEC)})
        syncfs(handle.Get());
}

}
