/*
 * Stands in for flock in the whole process, so that a test can make it fail or run an action just
 * before it. Each call first takes and runs the pending action, then returns the set error or goes
 * on to the C library's flock, which dlsym finds. The two test classes only set, clear and read
 * this shared state.
 */
#include "Tests/Support/Basics/LockFault.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <mutex>
#include <sys/file.h>

namespace {

std::atomic<int> failure = 0;

std::mutex actionGuard;
std::function<void()> nextAction;
bool hasRun = false;

void runNextAction()
{
    std::function<void()> action;
    {
        const std::lock_guard lock(actionGuard);
        // Taken out under the guard but run after its release, so an action that calls flock
        // itself neither runs again nor deadlocks.
        action = std::exchange(nextAction, nullptr);
        hasRun |= static_cast<bool>(action);
    }
    if (action)
        action();
}

}

// Takes the place of the C library's.
extern "C" int flock(int descriptor, int operation) noexcept
{
    using Flock = int (*)(int, int);
    static const auto original = reinterpret_cast<Flock>(dlsym(RTLD_NEXT, "flock"));
    runNextAction();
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

BeforeNextLock::BeforeNextLock(std::function<void()> action)
{
    const std::lock_guard lock(actionGuard);
    nextAction = std::move(action);
    hasRun = false;
}

BeforeNextLock::~BeforeNextLock()
{
    const std::lock_guard lock(actionGuard);
    nextAction = nullptr;
}

bool BeforeNextLock::HasRun() const
{
    const std::lock_guard lock(actionGuard);
    return hasRun;
}

}
