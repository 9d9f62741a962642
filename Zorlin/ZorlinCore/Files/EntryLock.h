#pragma once

#include "ZorlinCore/Files/FileDescriptor.h"
#include "ZorlinCore/Files/Path.h"

#include <optional>

namespace Zorlin {

/// Tells other processes that a file or folder is being worked on, for as long as this object lives or, should the
/// process end first, until then: the system lets go of the lock with the process, however it ends, so a lock that can
/// be taken means that nobody works on the entry any more, whatever machine or process namespace it was made in.
/// Renaming the entry keeps the lock on it. No program that this process starts holds it.
class EntryLock {
public:
    /// Locks the entry that the path names, a file or a folder and no link, unless another process (or another
    /// EntryLock of this one) holds it. Nothing too when the path no longer names the entry once it is locked, as after
    /// another process has taken it in hand and removed or renamed it meanwhile. Throws FileSystemException when the
    /// entry is there but cannot be opened, as when every file descriptor is in use: nobody else need hold it then.
    static std::optional<EntryLock> TryTake(const Path& entry);
    /// The same for an entry that this process has just made, before any work on it. Where the file system keeps no
    /// locks, as some network file systems, it is held unlocked: other processes then never take it for abandoned,
    /// and what a killed owner left there stays, as it would from another machine. Throws as TryTake does.
    static std::optional<EntryLock> TakeNew(const Path& entry);
    /// Waits until it holds the lock on the entry that the path names. Nothing when the entry cannot be opened, or when
    /// the path no longer names it once it is locked, as after the process that held it removed or renamed it. Where
    /// the file system keeps no locks, it is held unlocked.
    static std::optional<EntryLock> Take(const Path& entry);

private:
    static std::optional<EntryLock> take(const Path& entry, bool isNew);

    explicit EntryLock(FileDescriptor handle)
        : m_handle(std::move(handle))
    {
    }

    FileDescriptor m_handle;
};

}
