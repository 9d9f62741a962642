#include "Tests/Faults/Sabotage.h"

#include "Tests/Support/Basics/Wait.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace Testing {

using namespace Zorlin;

namespace {

// Empty once the process has ended.
List<String> readEntries(const std::filesystem::path& file, char separator = '\0')
{
    std::ifstream stream(file);
    List<String> entries;
    for (std::string entry; std::getline(stream, entry, separator);)
        entries.Add(entry);
    return entries;
}

List<DesktopProcess> signalAll(StringRef name, int signal)
{
    auto victims = ListDesktopProcesses();
    std::erase_if(victims, [&](const DesktopProcess& process) { return process.Name != name; });
    if (victims.IsEmpty())
        throw std::runtime_error(String::Format("{} is not running", name));
    for (const DesktopProcess& victim : victims)
        kill(victim.Id, signal);
    return victims;
}

bool writeSetting(const char* file, const std::string& text)
{
    return (std::ofstream(file) << text << std::flush).good();
}

bool enterMountNamespace()
{
    if (unshare(CLONE_NEWNS) == 0)
        return true;
    const String user = String::Format("{0} {0} 1", getuid());
    const String group = String::Format("{0} {0} 1", getgid());
    return unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && writeSetting("/proc/self/setgroups", "deny")
        && writeSetting("/proc/self/uid_map", user) && writeSetting("/proc/self/gid_map", group);
}

bool mountPrivately(const Path& folder)
{
    return enterMountNamespace() && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
        && mount("small", folder.c_str(), "tmpfs", 0, String::Format("size={}", SmallDisk::Size).c_str()) == 0;
}

}

List<DesktopProcess> ListDesktopProcesses()
{
    const String mark = String::Format("SPREVIK_DESKTOP={}", std::getenv("SPREVIK_DESKTOP"));
    List<DesktopProcess> processes;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const int id = std::atoi(entry.path().filename().c_str());
        if (id == 0 || !readEntries(entry.path() / "environ").Contains(mark))
            continue;
        if (const auto name = readEntries(entry.path() / "comm", '\n'); !name.IsEmpty())
            processes.Add({id, name.front(), readEntries(entry.path() / "cmdline")});
    }
    return processes;
}

void FreezeDesktopProcess(StringRef name)
{
    signalAll(name, SIGSTOP);
}

DesktopProcess KillDesktopProcess(StringRef name)
{
    const auto victims = signalAll(name, SIGKILL);
    for (const DesktopProcess& victim : victims) {
        if (!WaitUntil([&] { return readEntries(String::Format("/proc/{}/cmdline", victim.Id).c_str()).IsEmpty(); }))
            throw std::runtime_error(String::Format("{} did not end", name));
    }
    return victims.front();
}

void KillAtFileSize(int processId, std::size_t bytes)
{
    const rlimit noCoreFile{0, 0};
    const rlimit size{bytes, bytes};
    if (prlimit(processId, RLIMIT_CORE, &noCoreFile, nullptr) != 0
        || prlimit(processId, RLIMIT_FSIZE, &size, nullptr) != 0)
        throw std::system_error(errno, std::system_category(), "prlimit");
}

SmallDisk::SmallDisk(Path folder)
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
    std::ofstream(m_filler.c_str()) << std::string(SmallDisk::Size, 'x');
}

void SmallDisk::Free()
{
    FileSystem::RemoveFile(m_filler);
}

}
