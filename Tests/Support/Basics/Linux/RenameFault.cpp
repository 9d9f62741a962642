/*
 * Stands in for rename and leaves the decision to RenameCounter: a refused call returns -1 with
 * the errno set there, any other goes to the C library's rename. The object arms the counter as it
 * is made and disarms it as it ends.
 */
#include "Tests/Support/Basics/RenameFault.h"

#include "Tests/Support/Basics/Linux/RenameCounter.h"

#include <cstdio>
#include <dlfcn.h>

// Takes the place of the C library's, which the standard library's std::filesystem::rename calls too.
extern "C" int rename(const char* from, const char* to) noexcept
{
    using Rename = int (*)(const char*, const char*);
    static const auto original = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    return Testing::RenameCounter::MayRename(from, to) ? original(from, to) : -1;
}

namespace Testing {

RenameFault::RenameFault(const std::string& folder, int failing, int error)
    : m_failing(failing)
{
    RenameCounter::Arm(folder, failing, error);
}

RenameFault::~RenameFault()
{
    RenameCounter::Disarm();
}

int RenameFault::GetCount() const
{
    return RenameCounter::GetCount();
}

}
