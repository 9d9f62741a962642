#pragma once

#include "ZorlinCore/Diagnostics/SystemError.h"

#include <cerrno>

namespace Zorlin {

/// Makes a system call, again when a signal interrupted it, and throws IOException when it answers a negative number.
template <typename Call>
auto CheckedSystemCall(Call call)
{
    while (true) {
        if (const auto result = call(); result >= 0)
            return result;
        if (errno != EINTR)
            ThrowIOException(errno);
    }
}

}
