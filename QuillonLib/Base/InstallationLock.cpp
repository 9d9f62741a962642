#include "QuillonLib/Base/InstallationLock.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Threads/Process.h"

#include <cerrno>

namespace Quillon {

using namespace Zorlin;

namespace {

EntryLock takeLock(const Path& mainProgram)
{
    if (std::optional<EntryLock> lock = EntryLock::Take(mainProgram))
        return *std::move(lock);
    throw FileSystemException(String::Format("failed to lock {}", mainProgram), errno);
}

}

InstallationLock::InstallationLock(const Path& mainProgram)
    : m_lock(takeLock(mainProgram))
{
}

namespace {

/// The program file that was started: from a path relative to the working folder, or a name looked up in PATH, and
/// through any links, since the uninstaller locks the file itself and every way of starting it must find that lock.
/// A link whose program has gone stays unresolved, and so names nothing.
Path findStartedProgram(const Path& startedAs)
{
    Path path;
    if (startedAs.ToString().Contains("/"))
        path = startedAs;
    else if (const Path found = Process::FindProgram(startedAs.ToString()); !found.IsEmpty())
        path = found;
    else
        return FileSystem::GetExecutablePath();
    return FileSystem::GetCanonicalPath(path);
}

}

bool IsStillInstalled(const Path& startedAs)
{
    try {
        const Path program = findStartedProgram(startedAs);
        if (EntryLock::Take(program))
            return true;
        // The uninstaller moved the program to the trash, or deleted it, while it held the lock. A program that is
        // there but could not be opened, or another file of that name, is not ours to judge.
        return FileSystem::Exists(program);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return true;
    }
}

}
