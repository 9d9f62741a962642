#include "ZorlinCore/Threads/Thread.h"

#include <unistd.h>

namespace Zorlin {

std::uint64_t Thread::GetCurrentId()
{
    return static_cast<std::uint64_t>(gettid());
}

}
