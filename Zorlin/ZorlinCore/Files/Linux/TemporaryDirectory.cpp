#include "ZorlinCore/Files/TemporaryDirectory.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/Linux/Leftovers.h"

#include <cerrno>
#include <stdlib.h>

namespace Zorlin {

TemporaryDirectory::TemporaryDirectory(StringRef prefix, const Path& parent, FileSystem::Leftover kind)
{
    FileSystem::CreateDirectories(parent);
    // A folder to recover is made beside others of its kind, which their own recovery takes in hand.
    if (kind == FileSystem::Leftover::Removed)
        FileSystem::RemoveLeftovers(parent);
    String name = (parent / (FileSystem::MarkAsOurs(prefix, kind) + "XXXXXX")).ToNativeString();
    if (!mkdtemp(name.data()))
        throw FileSystemException(String::Format("failed to create directory {}", name), errno);
    m_path = name;
}

TemporaryDirectory::~TemporaryDirectory()
{
    if (m_kept)
        return;
    try {
        FileSystem::RemoveAll(m_path);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

}
