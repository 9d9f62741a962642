#include "ZorlinCore/Files/TemporaryDirectory.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/Linux/Leftovers.h"

#include <cerrno>
#include <stdlib.h>
#include <unistd.h>

namespace Zorlin {

TemporaryDirectory::TemporaryDirectory(StringRef prefix, const Path& parent, FileSystem::Leftover kind)
{
    FileSystem::CreateDirectories(parent);
    // A folder to recover is made beside others of its kind, which their own recovery takes in hand.
    if (kind == FileSystem::Leftover::Removed)
        FileSystem::RemoveLeftovers(parent);
    // Another process may take the new folder for a leftover before it is locked, and take it in hand: then it is
    // that one's, and this one makes another.
    constexpr int Attempts = 100;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        String name = (parent / (FileSystem::MarkAsOurs(prefix, kind) + "XXXXXX")).ToNativeString();
        if (!mkdtemp(name.data()))
            throw FileSystemException(String::Format("failed to create directory {}", name), errno);
        try {
            m_lock = EntryLock::TakeNew(name);
        } catch (...) {
            // Never locked, the folder would wait for the next sweep: it goes now.
            rmdir(name.c_str());
            throw;
        }
        if (m_lock) {
            m_path = name;
            return;
        }
    }
    throw FileSystemException(String::Format("failed to lock a new directory in {}", parent), ENOLCK);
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

EntryLock TemporaryDirectory::Release()
{
    m_kept = true;
    return *std::exchange(m_lock, std::nullopt);
}

}
