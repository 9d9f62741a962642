#include "ZorlinCore/Files/TemporaryDirectory.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/Linux/Leftovers.h"

#include <cerrno>
#include <stdlib.h>

namespace Zorlin {

TemporaryDirectory::TemporaryDirectory(StringRef prefix, const Path& parent, Leftovers leftovers)
{
    FileSystem::CreateDirectories(parent);
    if (leftovers == Leftovers::Remove)
        FileSystem::RemoveLeftovers(parent, prefix);
    String name = (parent / (FileSystem::MarkAsOurs(prefix) + "XXXXXX")).ToNativeString();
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
