#pragma once

#include "ZorlinCore/Files/FileDescriptor.h"
#include "ZorlinCore/Files/Path.h"

#include <functional>
#include <optional>

namespace Zorlin {

/// Tells other processes that a folder is in use, for as long as this object lives or, should the process end first,
/// until then, and stamps the time of the use. Any number of processes may use one folder at once; RemoveUnusedFolders
/// removes only one that none uses. The lock is a shared `flock` on a file inside the folder, so every program finds
/// the same one however it was started, with or without a runtime folder. No program that this process starts holds it.
class FolderUse {
public:
    /// Creates the folder, with its parents, when it is missing. Throws FileSystemException.
    static FolderUse Take(const Path& folder);
    /// Nothing when the folder is not there, as after another process removed it.
    static std::optional<FolderUse> TryTake(const Path& folder);

    const Path& GetPath() const { return m_folder; }

    /// Removes the folders in `parent` whose names `counts` accepts, but those in use and the `keep` of the others
    /// that were used last (by the time of their last use, or else of their last change). A folder is renamed out of
    /// the way before it is removed, so that a process about to use it sees it gone, and what a removal that was
    /// killed left is removed the next time. Ignores failures.
    static void RemoveUnusedFolders(
        const Path& parent, std::size_t keep, const std::function<bool(StringRef name)>& counts);

private:
    static std::optional<FolderUse> take(const Path& folder, bool creates);

    FolderUse(Path folder, FileDescriptor lock)
        : m_folder(std::move(folder))
        , m_lock(std::move(lock))
    {
    }

    Path m_folder;
    FileDescriptor m_lock;
};

}
