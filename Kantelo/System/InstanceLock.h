#pragma once

#include "ZorlinCore/Files/FileDescriptor.h"
#include "ZorlinCore/Files/Path.h"

namespace Kantelo {

/// A lock on a file, which the system lets go of however its holder ends.
class InstanceLock {
public:
    /// Does not wait. Throws IOException when the file cannot be opened.
    explicit InstanceLock(const Zorlin::Path& path);

    /// False when another process has it, and when the file has been removed since.
    bool IsHeld() const;

    /// For a forked process, which must not keep the lock alive.
    void Close() { m_file.Reset(); }

private:
    Zorlin::FileDescriptor m_file;
};

}
