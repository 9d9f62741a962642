#pragma once

#include "ZorlinCore/Files/FileDescriptor.h"
#include "ZorlinCore/Files/Path.h"

#include <optional>

namespace Quillon {

/// Tells the user's other running programs that a project file is open here, whatever their environment says. It ends
/// with the object or the process.
class ProjectMark {
public:
    /// Marks no file.
    ProjectMark() = default;

    /// Nothing when the file is marked already. It need not exist. Where no mark can be made at all, the answer marks
    /// no file, so that the user can still work.
    static std::optional<ProjectMark> Take(const Zorlin::Path& file);

    /// Under whichever name.
    bool IsFor(const Zorlin::Path& file) const;

private:
    Zorlin::Path m_canonicalPath;
    Zorlin::FileDescriptor m_lock;
};

}
