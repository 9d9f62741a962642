#include "ZorlinCore/Files/TemporaryDirectory.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <cerrno>
#include <stdlib.h>

namespace Zorlin {

TemporaryDirectory::TemporaryDirectory(StringRef prefix, const Path& parent)
{
    FileSystem::CreateDirectories(parent);
    String name = (parent / (prefix + "-XXXXXX")).ToNativeString();
    if (!mkdtemp(name.data()))
        throw FileSystemException("failed to create directory", errno);
    m_path = name;
}

TemporaryDirectory::~TemporaryDirectory()
{
    try {
        FileSystem::RemoveAll(m_path);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

}
