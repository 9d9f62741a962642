/*
 * Decides for each rename whether it may take place, counting those with an end below the armed
 * folder. The replacement of renameat2 asks MayRename before it calls the original, and a refused
 * rename returns -1 with errno already set. The other functions arm, clear and read one record
 * behind a mutex; GetCount may be called only while it is armed.
 */
#include "Tests/Support/Basics/Linux/RenameCounter.h"

#include "Tests/Support/Basics/RenameFault.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace {

struct Fault {
    std::string Folder;
    int Failing = 0;
    int Error = 0;
    int Count = 0;
};

std::mutex mutex;
std::optional<Fault> armed;

bool isBelow(std::string_view folder, const char* path)
{
    const std::string_view name = path;
    // Compares plain text, so paths have to be spelled as the armed folder is: /tmp/x/a is below
    // /tmp/x, /tmp/xy is not.
    return name.size() > folder.size() && name.starts_with(folder) && name[folder.size()] == '/';
}

/// The error for this rename, or 0 when it is to take place.
int countRename(const char* from, const char* to)
{
    const std::scoped_lock lock(mutex);
    if (!armed || (!isBelow(armed->Folder, from) && !isBelow(armed->Folder, to)))
        return 0;
    // A rename inside the folder counts once, though both of its ends match. With Failing at 2,
    // the first gives 0, the second the error and the third 0 again.
    return ++armed->Count == armed->Failing ? armed->Error : 0;
}

}

// Takes the place of the C library's, through which the framework renames without replacing.
extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) noexcept
{
    using Rename = int (*)(int, const char*, int, const char*, unsigned);
    static const auto original = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "renameat2"));
    return Testing::RenameCounter::MayRename(from, to) ? original(fromFolder, from, toFolder, to, flags) : -1;
}

namespace Testing::RenameCounter {

void Arm(const std::string& folder, int failing, int error)
{
    const std::scoped_lock lock(mutex);
    if (armed)
        throw std::logic_error("a rename fault is armed already");
    armed = Fault{folder, failing, error};
}

void Disarm()
{
    const std::scoped_lock lock(mutex);
    armed.reset();
}

int GetCount()
{
    const std::scoped_lock lock(mutex);
    return armed->Count;
}

bool MayRename(const char* from, const char* to)
{
    const int error = countRename(from, to);
    // The value is negative and errno values are positive, so the two cannot be confused.
    if (error == RenameFault::KillsTheProcess)
        raise(SIGKILL);
    if (error != 0)
        errno = error;
    return error == 0;
}

}
