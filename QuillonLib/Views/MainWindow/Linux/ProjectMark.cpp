#include "QuillonLib/Views/MainWindow/ProjectMark.h"

#include "QuillonLib/Base/Folders.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/SystemError.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace Quillon {

using namespace Zorlin;

std::optional<ProjectMark> ProjectMark::Take(const Path& file)
{
    try {
        ProjectMark mark;
        mark.m_canonicalPath = FileSystem::GetCanonicalPath(file);
        // Saving replaces the project file, so the lock is on a file that stands for its name. That one is never
        // removed, because another program may be about to lock it. It lies with the user's settings, which every
        // program of the user finds, however it was started, and not beside the project, whose folder may be shared
        // or read-only.
        const Path folder = GetOpenProjectsFolder();
        FileSystem::CreateDirectories(folder);
        const Path lockFile = folder / String::Format("{:016x}.lock", std::hash<Path>()(mark.m_canonicalPath));
        mark.m_lock.Reset(open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR));
        if (mark.m_lock && flock(mark.m_lock.Get(), LOCK_EX | LOCK_NB) == 0)
            return mark;
        if (errno == EWOULDBLOCK)
            return std::nullopt;
        ThrowIOException(errno);
    } catch (const SystemCallException& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return ProjectMark();
    }
}

bool ProjectMark::IsFor(const Path& file) const
{
    return m_lock && !file.IsEmpty() && m_canonicalPath == FileSystem::GetCanonicalPath(file);
}

}
