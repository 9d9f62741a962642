#include "ZorlinCore/Files/EntryLock.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace Zorlin {

namespace {

/// Without following a link, and without waiting on what is no file or folder, such as a pipe put in its place. A
/// file that its owner may only write is opened so.
FileDescriptor openEntry(const Path& entry)
{
    constexpr int Flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    struct stat status { };
    if (lstat(entry.c_str(), &status) != 0)
        return FileDescriptor();
    if (!(S_ISREG(status.st_mode) || S_ISDIR(status.st_mode))) {
        // Not the entry that was meant, as when it is gone.
        errno = ENOENT;
        return FileDescriptor();
    }
    FileDescriptor handle(open(entry.c_str(), O_RDONLY | Flags));
    if (!handle && S_ISREG(status.st_mode))
        handle.Reset(open(entry.c_str(), O_WRONLY | Flags));
    return handle;
}

bool isStillNamedBy(const FileDescriptor& handle, const Path& entry)
{
    struct stat opened { };
    struct stat named { };
    return fstat(handle.Get(), &opened) == 0 && lstat(entry.c_str(), &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino;
}

}

std::optional<EntryLock> EntryLock::TryTake(const Path& entry)
{
    return take(entry, false);
}

std::optional<EntryLock> EntryLock::TakeNew(const Path& entry)
{
    return take(entry, true);
}

std::optional<EntryLock> EntryLock::Take(const Path& entry)
{
    FileDescriptor handle = openEntry(entry);
    if (!handle)
        return std::nullopt;
    while (flock(handle.Get(), LOCK_EX) != 0 && errno == EINTR) { }
    if (!isStillNamedBy(handle, entry))
        return std::nullopt;
    return EntryLock(std::move(handle));
}

std::optional<EntryLock> EntryLock::take(const Path& entry, bool isNew)
{
    FileDescriptor handle = openEntry(entry);
    // An entry that is still there but cannot be opened, as when every descriptor is in use, is no entry that another
    // process took in hand: the caller hears the cause.
    if (const int error = errno; !handle && error != ENOENT && error != ELOOP)
        throw FileSystemException(String::Format("failed to open {} to lock it", entry), error);
    if (!handle)
        return std::nullopt;
    int result = 0;
    while ((result = flock(handle.Get(), LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) { }
    // Only another process's lock is refused: one that the file system cannot keep would fail for every entry.
    const bool isHeldElsewhere = result != 0 && errno == EWOULDBLOCK;
    if ((result != 0 && (!isNew || isHeldElsewhere)) || !isStillNamedBy(handle, entry))
        return std::nullopt;
    return EntryLock(std::move(handle));
}

}
