/*
 * Closes the held descriptor, if any, before taking another.
 */
#include "ZorlinCore/Files/FileDescriptor.h"

#include <unistd.h>

namespace Zorlin {

void FileDescriptor::Reset(int descriptor) noexcept
{
    if (IsOpen())
        close(m_descriptor);
    m_descriptor = descriptor;
}

}
