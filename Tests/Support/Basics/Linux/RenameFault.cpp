#include "Tests/Support/Basics/RenameFault.h"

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
    return name.size() > folder.size() && name.starts_with(folder) && name[folder.size()] == '/';
}

/// The error for this rename, or 0 when it is to take place.
int countRename(const char* from, const char* to)
{
    const std::scoped_lock lock(mutex);
    if (!armed || (!isBelow(armed->Folder, from) && !isBelow(armed->Folder, to)))
        return 0;
    return ++armed->Count == armed->Failing ? armed->Error : 0;
}

}

// Takes the place of the C library's, which the standard library's std::filesystem::rename calls too.
extern "C" int rename(const char* from, const char* to) noexcept
{
    using Rename = int (*)(const char*, const char*);
    static const auto original = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    if (const int error = countRename(from, to); error == Testing::RenameFault::KillsTheProcess) {
        raise(SIGKILL);
    } else if (error != 0) {
        errno = error;
        return -1;
    }
    return original(from, to);
}

namespace Testing {

RenameFault::RenameFault(const std::string& folder, int failing, int error)
    : m_failing(failing)
{
    const std::scoped_lock lock(mutex);
    if (armed)
        throw std::logic_error("a rename fault is armed already");
    armed = Fault{folder, failing, error};
}

RenameFault::~RenameFault()
{
    const std::scoped_lock lock(mutex);
    armed.reset();
}

int RenameFault::GetCount() const
{
    const std::scoped_lock lock(mutex);
    return armed->Count;
}

}
