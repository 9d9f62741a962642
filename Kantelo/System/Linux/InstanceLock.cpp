/*
 * Ties the lock to an open descriptor, which is emptied when another holder has the file.
 */
#include "Kantelo/System/InstanceLock.h"

#include "ZorlinCore/Diagnostics/SystemError.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace Kantelo {

InstanceLock::InstanceLock(const Zorlin::Path& path)
    : m_file(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR))
{
    if (!m_file)
        Zorlin::ThrowIOException(errno);
    if (flock(m_file.Get(), LOCK_EX | LOCK_NB) != 0)
        m_file.Reset();
}

bool InstanceLock::IsHeld() const
{
    struct stat status { };
    // An empty descriptor makes fstat fail, and a deleted file has no links left.
    return fstat(m_file.Get(), &status) == 0 && status.st_nlink > 0;
}

}
