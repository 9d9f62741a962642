/*
 * Counts the removals below one folder by standing in for four functions of the C library, and
 * kills the process at a chosen one. Each replacement counts first and calls the original
 * afterwards, so the chosen removal does not take place. The test class arms and clears a single
 * shared record, which the mutex guards against removals in other threads.
 */
#include "Tests/Support/Basics/RemovalFault.h"

#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace {

struct Fault {
    std::string Folder;
    int Killing = 0;
    int Count = 0;
};

std::mutex mutex;
// Empty while no fault is armed; removals then go straight on, uncounted.
std::optional<Fault> armed;

/// The path that the call names, read against the folder of `at` when it is relative.
std::string resolve(int at, const char* path)
{
    if (path[0] == '/' || at == AT_FDCWD)
        return std::filesystem::absolute(path);
    std::error_code ignored;
    // The link of a descriptor in /proc names the folder that it has open: with 7 open on /tmp/x,
    // unlinkat(7, "a") is read as /tmp/x/a.
    return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(at), ignored) / path;
}

/// Ends the process at the removal that is to kill it.
void countRemoval(int at, const char* path)
{
    const std::scoped_lock lock(mutex);
    if (!armed)
        return;
    const std::string name = resolve(at, path);
    const std::string_view folder = armed->Folder;
    // The slash keeps siblings out: for /tmp/x, /tmp/x/a counts, but /tmp/xy and the folder itself
    // do not. The increment comes last, so that other paths leave the count alone. With Killing at
    // 0 nothing is killed and the removals are just counted.
    if (name.size() > folder.size() && name.starts_with(folder) && name[folder.size()] == '/'
        && ++armed->Count == armed->Killing)
        raise(SIGKILL);
}

template <typename Function>
Function* findOriginal(const char* name)
{
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}

// They take the place of the C library's, which std::filesystem's remove and remove_all call.
extern "C" int remove(const char* path) noexcept
{
    static auto* const original = findOriginal<int(const char*)>("remove");
    countRemoval(AT_FDCWD, path);
    return original(path);
}

extern "C" int unlink(const char* path) noexcept
{
    static auto* const original = findOriginal<int(const char*)>("unlink");
    countRemoval(AT_FDCWD, path);
    return original(path);
}

extern "C" int rmdir(const char* path) noexcept
{
    static auto* const original = findOriginal<int(const char*)>("rmdir");
    countRemoval(AT_FDCWD, path);
    return original(path);
}

extern "C" int unlinkat(int folder, const char* path, int flags) noexcept
{
    static auto* const original = findOriginal<int(int, const char*, int)>("unlinkat");
    countRemoval(folder, path);
    return original(folder, path, flags);
}

namespace Testing {

RemovalFault::RemovalFault(const std::string& folder, int killing)
{
    const std::scoped_lock lock(mutex);
    if (armed)
        throw std::logic_error("a removal fault is armed already");
    armed = Fault{folder, killing};
}

RemovalFault::~RemovalFault()
{
    const std::scoped_lock lock(mutex);
    armed.reset();
}

int RemovalFault::GetCount() const
{
    const std::scoped_lock lock(mutex);
    return armed->Count;
}

}
