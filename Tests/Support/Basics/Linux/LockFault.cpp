#include "Tests/Support/Basics/LockFault.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <sys/file.h>

namespace {

std::atomic<int> failure = 0;

}

// Takes the place of the C library's.
extern "C" int flock(int descriptor, int operation) noexcept
{
    using Flock = int (*)(int, int);
    static const auto original = reinterpret_cast<Flock>(dlsym(RTLD_NEXT, "flock"));
    if (const int error = failure.load()) {
        errno = error;
        return -1;
    }
    return original(descriptor, operation);
}

namespace Testing {

LockFault::LockFault(int error)
{
    failure = error;
}

LockFault::~LockFault()
{
    failure = 0;
}

}
