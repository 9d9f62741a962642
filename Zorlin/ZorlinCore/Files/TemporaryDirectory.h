#pragma once

#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/Path.h"

namespace Zorlin {

/// A new folder that only this user can enter, removed with all its content at the end of the object's life.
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
    /// Leaves the folder in place at the end of the object's life, for a later process to find among the leftovers.
    void Keep() { m_kept = true; }

private:
    Path m_path;
    bool m_kept = false;
};

}
