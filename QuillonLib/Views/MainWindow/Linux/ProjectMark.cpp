#include "QuillonLib/Views/MainWindow/ProjectMark.h"

#include "QuillonLib/Base/Folders.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Diagnostics/SystemError.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillon {

using namespace Zorlin;

namespace {

bool isStillNamedBy(const FileDescriptor& handle, const Path& file)
{
    struct stat opened { };
    struct stat named { };
    return fstat(handle.Get(), &opened) == 0 && lstat(file.c_str(), &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino;
}

/// A mark that no program holds stands for nothing, so it goes, under its lock: a program that opened it meanwhile
/// finds its name no longer leads to it, and makes another. So the folder holds about the marks of open projects.
void removeUnheldMarks(const Path& folder)
{
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder.c_str(), error), end; !error && entry != end;
         entry.increment(error)) {
        const Path mark(entry->path().c_str());
        const FileDescriptor handle(open(mark.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (handle && flock(handle.Get(), LOCK_EX | LOCK_NB) == 0 && isStillNamedBy(handle, mark))
            unlink(mark.c_str());
    }
    if (error)
        Logger::WriteFormat("The marks of open projects in {} were not all looked at: {}", folder, error.message());
}

}

std::optional<ProjectMark> ProjectMark::Take(const Path& file)
{
    try {
        ProjectMark mark;
        mark.m_canonicalPath = FileSystem::GetCanonicalPath(file);
        // Saving replaces the project file, so the lock is on a file that stands for its name. It lies with the
        // user's settings, which every program of the user finds, however it was started, and not beside the project,
        // whose folder may be shared or read-only.
        const Path folder = GetOpenProjectsFolder();
        FileSystem::CreateDirectories(folder);
        removeUnheldMarks(folder);
        const Path lockFile = folder / String::Format("{:016x}.lock", std::hash<Path>()(mark.m_canonicalPath));
        // Another program may remove the file between its opening and its lock here, when nobody held it.
        for (int attempt = 0; attempt < 100; ++attempt) {
            mark.m_lock.Reset(open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
            if (!mark.m_lock)
                ThrowIOException(errno);
            if (flock(mark.m_lock.Get(), LOCK_EX | LOCK_NB) != 0) {
                if (errno == EWOULDBLOCK)
                    return std::nullopt;
                ThrowIOException(errno);
            }
            if (isStillNamedBy(mark.m_lock, lockFile))
                return mark;
        }
        ThrowIOException(EAGAIN);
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
