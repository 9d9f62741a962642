#include "ZorlinCore/Files/PathMutex.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>

namespace Zorlin {

namespace {

/// The path with its folders resolved; a missing file is named by its folder's canonical path.
Path getCanonicalName(const Path& path)
{
    std::error_code error;
    const auto folder = std::filesystem::weakly_canonical(path.GetParent().c_str(), error);
    return error ? path : Path(folder.native()) / path.GetFileName();
}

}

PathMutex::PathMutex(const Path& path)
{
    const Path lockFile = FileSystem::GetRuntimeDirectory()
        / String::Format("zorlin-{:016x}.lock", std::hash<Path>()(getCanonicalName(path)));
    m_lock.Reset(open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, S_IRUSR | S_IWUSR));
    if (!m_lock)
        throw FileSystemException(String::Format("failed to open the lock file {}", lockFile), errno);
    int result = 0;
    while ((result = flock(m_lock.Get(), LOCK_EX)) != 0 && errno == EINTR) { }
    // A file system that keeps no locks leaves each save to itself, as before there was a lock.
    if (result != 0 && errno != ENOLCK && errno != EOPNOTSUPP)
        throw FileSystemException(String::Format("failed to lock {}", lockFile), errno);
}

}
