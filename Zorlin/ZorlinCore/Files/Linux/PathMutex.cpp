#include "ZorlinCore/Files/PathMutex.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace Zorlin {

namespace {

/// Opens the lock file, making it and the folders above it where they are missing. One that is there already is locked
/// also where it may only be read, as on a file system mounted read-only. Nothing, with errno set, where none can be
/// opened.
FileDescriptor openLockFile(const Path& lockFile)
{
    constexpr int Flags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY;
    const auto create
        = [&] { return FileDescriptor(open(lockFile.c_str(), O_RDWR | O_CREAT | Flags, S_IRUSR | S_IWUSR)); };
    FileDescriptor lock = create();
    if (!lock && errno == ENOENT) {
        try {
            FileSystem::CreateDirectories(lockFile.GetParent());
        } catch (const FileSystemException&) {
            errno = ENOENT;
            return lock;
        }
        lock = create();
    }
    if (!lock && (errno == EACCES || errno == EROFS))
        lock.Reset(open(lockFile.c_str(), O_RDONLY | Flags));
    return lock;
}

/// Where no lock can be had, the work goes on without one, as before there was a lock, and the log says why.
void logUnlocked(const Path& lockFile, int error)
{
    ZORLIN_LOG_EXCEPTION(
        FileSystemException(String::Format("failed to lock {}, so the work goes on unlocked", lockFile), error));
}

}

Path PathMutex::GetLockFile(const Path& path)
{
    return path.GetParent() / String::Format(".{}.lock", path.GetFileName());
}

PathMutex::PathMutex(const Path& path)
{
    const Path lockFile = GetLockFile(path);
    m_lock = openLockFile(lockFile);
    if (!m_lock) {
        logUnlocked(lockFile, errno);
        return;
    }
    int result = 0;
    while ((result = flock(m_lock.Get(), LOCK_EX)) != 0 && errno == EINTR) { }
    if (result != 0)
        logUnlocked(lockFile, errno);
}

}
