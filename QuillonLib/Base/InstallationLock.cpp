#include "QuillonLib/Base/InstallationLock.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Threads/Process.h"

namespace Quillon {

using namespace Zorlin;

InstallationLock::InstallationLock(const Path& mainProgram)
    : m_mutex(mainProgram)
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
        const InstallationLock lock(program);
        // The uninstaller moves the program to the trash, or deletes it. Another file of that name is not ours to
        // judge.
        return FileSystem::Exists(program);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return true;
    }
}

}
