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

/// Where the program was started from: a path relative to the working folder, or a name looked up in PATH.
Path findStartedProgram(const Path& startedAs)
{
    if (startedAs.ToString().Contains("/"))
        return FileSystem::GetAbsolutePath(startedAs);
    const Path found = Process::FindProgram(startedAs.ToString());
    return found.IsEmpty() ? FileSystem::GetExecutablePath() : found;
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
