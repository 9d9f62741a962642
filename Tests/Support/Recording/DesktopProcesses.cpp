/*
 * Reads /proc to find the processes that belong to the test's desktop and to measure the memory of
 * one.
 */
#include "Tests/Support/Recording/DesktopProcesses.h"

#include "Tests/Support/Basics/TemporaryFolder.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Threads/Process.h"

namespace Testing {

using namespace Zorlin;

std::map<int, std::string> ListProcesses()
{
    // Children inherit the variable, so it marks whatever was started within the desktop, however
    // deep.
    const std::string mark = "SPREVIK_DESKTOP=" + Process::GetEnvironmentVariable("SPREVIK_DESKTOP").value();
    std::map<int, std::string> processes;
    for (const Path& folder : FileSystem::GetDirectories("/proc")) {
        const auto id = folder.GetFileName().ParseInt();
        if (id && ReadFile((folder / "environ").ToString()).find(mark) != std::string::npos)
            processes[static_cast<int>(*id)] = String(ReadFile((folder / "comm").ToString())).Trim();
    }
    return processes;
}

double GetResidentMegabytes(int processId)
{
    constexpr std::string_view Key = "VmRSS:";
    const std::string status = ReadFile(String::Format("/proc/{}/status", processId));
    const std::size_t found = status.find(Key);
    // The kernel gives the figure in kB: 204800 becomes 200. A status without that line gives 0.
    return found == std::string::npos ? 0 : std::stod(status.substr(found + Key.size())) / 1024;
}

}
