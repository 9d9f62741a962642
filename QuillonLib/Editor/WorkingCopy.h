#pragma once

#include "ZorlinCore/Files/TemporaryDirectory.h"

#include <functional>
#include <memory>

namespace Quillon {

/// A copy of a deck for LibreOffice to open, in a folder of its own in the working folder, so that two programs that
/// work on one deck at once never share one, nor remove it from under each other. The folder goes with the object;
/// one that a killed program left is removed when the next one is made.
class WorkingCopy {
public:
    /// Copies the file with its modification time under a name that follows from its path. `checkpoint` is called as
    /// FileSystem::CopyFile calls it: what it throws ends the copy and leaves nothing of it.
    explicit WorkingCopy(const Zorlin::Path& file, const std::function<void()>& checkpoint = {});

    WorkingCopy(const WorkingCopy&) = delete;
    WorkingCopy& operator=(const WorkingCopy&) = delete;

    const Zorlin::Path& GetPath() const { return m_path; }

private:
    Zorlin::TemporaryDirectory m_folder;
    Zorlin::Path m_path;
};

}
