/*
 * Mounts a tmpfs of limited size, or makes a folder read-only, in a mount namespace of the
 * process's own. Both first enter a new namespace and make its mounts private, and mount only
 * then; a step that fails gives false and skips the rest. The end of a SmallDisk detaches its
 * disk, but the process stays in the namespace.
 */
#include "Tests/Support/Basics/SmallDisk.h"

#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace Testing {

namespace {

bool writeSetting(const char* file, const std::string& text)
{
    return (std::ofstream(file) << text << std::flush).good();
}

bool enterMountNamespace()
{
    // Needs privilege. Without it, a user namespace made along with the mount namespace grants it,
    // which the kernel allows only to a process with a single thread.
    if (unshare(CLONE_NEWNS) == 0)
        return true;
    const std::string user = fmt::format("{0} {0} 1", getuid());
    const std::string group = fmt::format("{0} {0} 1", getgid());
    // An unprivileged process may write gid_map only after setgroups is denied. Ids map to
    // themselves, as "1000 1000 1" does for user 1000.
    return unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && writeSetting("/proc/self/setgroups", "deny")
        && writeSetting("/proc/self/uid_map", user) && writeSetting("/proc/self/gid_map", group);
}

bool enterPrivateMounts()
{
    return enterMountNamespace() && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool mountPrivately(const std::string& folder)
{
    return enterPrivateMounts()
        && mount("small", folder.c_str(), "tmpfs", 0, fmt::format("size={}", SmallDisk::Size).c_str()) == 0;
}

}

SmallDisk::SmallDisk(std::string folder)
    : m_folder(std::move(folder))
    , m_isMounted(mountPrivately(m_folder))
{
}

SmallDisk::~SmallDisk()
{
    if (m_isMounted)
        umount2(m_folder.c_str(), MNT_DETACH);
}

void SmallDisk::Fill()
{
    std::ofstream(m_filler) << std::string(Size, 'x');
}

void SmallDisk::Free()
{
    std::filesystem::remove(m_filler);
}

bool SmallDisk::MakeReadOnly()
{
    return mount(nullptr, m_folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

bool MountReadOnly(const std::string& folder)
{
    // The flag for read-only takes effect on a bind mount only through a second call, the remount.
    return enterPrivateMounts() && mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0
        && mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

}
