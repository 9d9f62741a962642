#pragma once

#include "ZorlinCore/Files/EntryLock.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/Path.h"

namespace Zorlin {

/// A new folder that only this user can enter, removed with all its content at the end of the object's life. It is
/// locked while the object lives, so that no other process takes it for a leftover.
class TemporaryDirectory {
public:
    /// Removes what ended processes left in the parent first, unless this one is to be recovered should this process
    /// be killed: then it removes nothing, and no other temporary folder removes it either. Throws
    /// FileSystemException.
    explicit TemporaryDirectory(StringRef prefix = "zorlin", const Path& parent = FileSystem::GetTemporaryDirectory(),
        FileSystem::Leftover kind = FileSystem::Leftover::Removed);
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    ~TemporaryDirectory();

    const Path& GetPath() const { return m_path; }
    Path operator/(StringRef component) const { return m_path / component; }
    /// Leaves the folder in place at the end of the object's life, for a later process, or a later search of this
    /// one, to find among the leftovers.
    void Keep() { m_kept = true; }
    /// Leaves the folder in place too, but hands its lock over, so that the caller can go on working on the folder
    /// before it lets others have it. Once only.
    EntryLock Release();

private:
    Path m_path;
    std::optional<EntryLock> m_lock;
    bool m_kept = false;
};

}
