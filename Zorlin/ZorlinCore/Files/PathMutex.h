#pragma once

#include "ZorlinCore/Files/FileDescriptor.h"
#include "ZorlinCore/Files/Path.h"

namespace Zorlin {

/// Lets one process of this user at a time, and one object of this one, work on a file that all of them read, change
/// and write again, such as a settings file that is replaced whole on each save. The lock is on a hidden file beside
/// it, ".NAME.lock", since the file itself is replaced: every program finds the same one, whatever its environment
/// says and whatever link led it to the folder. The lock ends with the process however it ends, and no program that
/// this process starts holds it. The lock file stays, since another program may be about to lock it.
class PathMutex {
public:
    /// Waits until it holds the lock. Where none can be had, as in a folder that cannot be written, where the file
    /// cannot be written either, or on a file system that keeps no locks, it logs why and holds nothing, so that the
    /// work goes on as it would without a lock and fails, if it does, for its own cause.
    explicit PathMutex(const Path& path);
    PathMutex(const PathMutex&) = delete;
    PathMutex& operator=(const PathMutex&) = delete;

    /// The file whose lock stands for the path.
    static Path GetLockFile(const Path& path);

private:
    FileDescriptor m_lock;
};

}
