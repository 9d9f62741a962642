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

/// A process id means something only on one machine and in one namespace, and a folder can be shared beyond both.
const std::string& getScopeMark()
{
    static const std::string mark = [] {
        utsname system{};
        uname(&system);
        std::error_code ignored;
        const std::string scope
            = system.nodename + std::filesystem::read_symlink("/proc/self/ns/pid", ignored).string();
        return String::Format("-{:08x}p", static_cast<std::uint32_t>(std::hash<std::string>()(scope))).std_str();
    }();
    return mark;
}

bool hasMarkOfEndedProcess(std::string_view name)
{
    const std::size_t mark = name.find(getScopeMark());
    if (mark == std::string_view::npos)
        return false;
    const std::string_view rest = name.substr(mark + getScopeMark().size());
    pid_t owner = 0;
    std::from_chars(rest.data(), rest.data() + rest.size(), owner);
    return owner > 0 && kill(owner, 0) != 0 && errno == ESRCH;
}

bool belongsToUser(const std::filesystem::path& path)
{
    struct stat status { };
    return lstat(path.c_str(), &status) == 0 && status.st_uid == geteuid();
}

}

String MarkAsOurs(StringRef prefix)
{
    return String::Format("{}{}{}-", prefix, getScopeMark(), getpid());
}

List<Path> FindLeftovers(const Path& folder, StringRef prefix)
{
    List<Path> found;
    std::error_code ignored;
    for (std::filesystem::directory_iterator entry(folder.c_str(), ignored), end; entry != end;
         entry.increment(ignored)) {
        const std::string name = entry->path().filename();
        if (name.starts_with(prefix) && hasMarkOfEndedProcess(name) && belongsToUser(entry->path()))
            found.Add(entry->path().native());
    }
    return found;
}

void RemoveLeftovers(const Path& folder, StringRef prefix)
{
    // The mark follows the prefix directly, so that one prefix that begins another does not take its entries.
    for (const Path& leftover : FindLeftovers(folder, String(prefix) + getScopeMark())) {
        std::error_code ignored;
        std::filesystem::remove_all(leftover.c_str(), ignored);
    }
}

}
