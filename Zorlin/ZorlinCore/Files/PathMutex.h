#pragma once

#include "ZorlinCore/Files/FileDescriptor.h"
#include "ZorlinCore/Files/Path.h"

namespace Zorlin {

/// Lets one process of this user at a time, and one object of this one, work on a file that all of them read, change
/// and write again, such as a settings file that is replaced whole on each save. The lock is on a file in the user's
/// runtime folder named after the canonical path, since the file itself is replaced, and it ends with the process
/// however it ends. No program that this process starts holds it.
class PathMutex {
public:
    /// Waits until it holds the lock. Throws FileSystemException when no lock can be had, such as without a runtime
    /// folder.
    explicit PathMutex(const Path& path);
    PathMutex(const PathMutex&) = delete;
    PathMutex& operator=(const PathMutex&) = delete;

private:
    FileDescriptor m_lock;
};

}
