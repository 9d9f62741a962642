#include "ZorlinCore/Files/Linux/Leftovers.h"

#include "ZorlinCore/Files/FileSystem.h"

#include <charconv>
#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace Zorlin::FileSystem {

namespace {

/// A process id means something only on one machine and in one namespace, and a folder can be shared beyond both. The
/// letter before the id tells what a later process does with what an ended one left: 'p' for a temporary to remove,
/// 'r' for unfinished work that only its owner's recovery may handle.
std::string getScopeMark(Leftover kind)
{
    static const std::string scopeMark = [] {
        utsname system{};
        uname(&system);
        std::error_code ignored;
        const std::string scope
            = system.nodename + std::filesystem::read_symlink("/proc/self/ns/pid", ignored).string();
        return String::Format("-{:08x}", static_cast<std::uint32_t>(std::hash<std::string>()(scope))).std_str();
    }();
    return scopeMark + (kind == Leftover::Removed ? 'p' : 'r');
}

bool hasMarkOfEndedProcess(std::string_view name, Leftover kind)
{
    const std::string scopeMark = getScopeMark(kind);
    const std::size_t mark = name.find(scopeMark);
    if (mark == std::string_view::npos)
        return false;
    const std::string_view rest = name.substr(mark + scopeMark.size());
    pid_t owner = 0;
    std::from_chars(rest.data(), rest.data() + rest.size(), owner);
    return owner > 0 && kill(owner, 0) != 0 && errno == ESRCH;
}

bool belongsToUser(const std::filesystem::path& path)
{
    struct stat status { };
    return lstat(path.c_str(), &status) == 0 && status.st_uid == geteuid();
}

List<Path> findLeftovers(const Path& folder, StringRef prefix, bool takesRecovered)
{
    List<Path> found;
    std::error_code ignored;
    for (std::filesystem::directory_iterator entry(folder.c_str(), ignored), end; entry != end;
         entry.increment(ignored)) {
        const std::string name = entry->path().filename();
        const bool isEnded = hasMarkOfEndedProcess(name, Leftover::Removed)
            || (takesRecovered && hasMarkOfEndedProcess(name, Leftover::Recovered));
        if (name.starts_with(prefix) && isEnded && belongsToUser(entry->path()))
            found.Add(entry->path().native());
    }
    return found;
}

}

String MarkAsOurs(StringRef prefix, Leftover kind)
{
    return String::Format("{}{}{}-", prefix, getScopeMark(kind), getpid());
}

List<Path> FindLeftovers(const Path& folder, StringRef prefix)
{
    return findLeftovers(folder, prefix, true);
}

void RemoveLeftovers(const Path& folder, StringRef prefix)
{
    for (const Path& leftover : findLeftovers(folder, prefix, false)) {
        std::error_code ignored;
        std::filesystem::remove_all(leftover.c_str(), ignored);
    }
}

}
