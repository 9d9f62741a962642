#include "QuillonLib/Base/InstallationLock.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileIdentity.h"
#include "ZorlinCore/Files/FileSystem.h"

namespace Quillon {

using namespace Zorlin;

InstallationLock::InstallationLock(const Path& mainProgram)
    : m_mutex(mainProgram)
{
}

bool IsStillInstalled()
{
    const Path program = FileSystem::GetExecutablePath();
    try {
        const InstallationLock lock(program);
        // The uninstaller moves the program to the trash, or deletes it, while this process runs the file under
        // another name or none.
        return IsSameFile("/proc/self/exe", program);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return true;
    }
}

}
