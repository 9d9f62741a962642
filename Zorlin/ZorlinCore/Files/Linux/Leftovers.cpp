#include "ZorlinCore/Files/Linux/Leftovers.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <cctype>
#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace Zorlin::FileSystem {

namespace {

/// Marks a leftover whose owner holds an EntryLock on it, followed by the kind's letter and a random number.
constexpr std::string_view LockMark = "-lock";
constexpr std::size_t RandomDigits = 16;
/// Earlier versions marked a leftover with a hash of the machine and the process namespace, the kind's letter and the
/// owner's process id, between dashes.
constexpr std::size_t ScopeDigits = 8;

enum class Judgement { NotOurs, Ended, InUse };

char getKindLetter(Leftover kind)
{
    return kind == Leftover::Removed ? 'p' : 'r';
}

bool isHexDigits(std::string_view text)
{
    return std::ranges::all_of(text, [](char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); });
}

/// The earlier versions' scope of this process.
std::string getScopeHash()
{
    static const std::string scopeHash = [] {
        utsname system{};
        uname(&system);
        std::error_code ignored;
        const std::string scope
            = system.nodename + std::filesystem::read_symlink("/proc/self/ns/pid", ignored).string();
        return String::Format("{:08x}", static_cast<std::uint32_t>(std::hash<std::string>()(scope))).std_str();
    }();
    return scopeHash;
}

/// When the process started, in seconds since the epoch; nothing when it cannot be told.
std::optional<std::int64_t> getStartTime(pid_t process)
{
    std::ifstream stat(String::Format("/proc/{}/stat", process).std_str());
    std::string line;
    std::getline(stat, line);
    const std::size_t name = line.rfind(')');
    if (name == std::string::npos)
        return std::nullopt;
    // The fields after the name begin with the third, and the start time, in clock ticks since the boot, is the 22nd.
    constexpr int StartTimeField = 22 - 3;
    std::istringstream fields(line.substr(name + 1));
    std::string field;
    for (int index = 0; index <= StartTimeField && fields >> field; ++index) { }
    std::ifstream system("/proc/stat");
    std::int64_t bootTime = -1;
    for (std::string key; system >> key;) {
        if (key == "btime") {
            system >> bootTime;
            break;
        }
    }
    std::int64_t ticks = 0;
    if (bootTime < 0 || std::from_chars(field.data(), field.data() + field.size(), ticks).ec != std::errc())
        return std::nullopt;
    return bootTime + ticks / sysconf(_SC_CLK_TCK);
}

/// When the entry was made, or earlier, in seconds since the epoch.
std::int64_t getBirthTime(const std::filesystem::path& path)
{
    struct statx status { };
    if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME | STATX_CTIME, &status) != 0)
        return 0;
    if (status.stx_mask & STATX_BTIME)
        return status.stx_btime.tv_sec;
    return std::min(status.stx_mtime.tv_sec, status.stx_ctime.tv_sec);
}

/// An earlier version's mark. Its owner has ended when the id names no process or one that started after the entry
/// was made: an id is taken again once its process has ended, as after a restart. A mark of another machine or
/// namespace cannot be judged so. For unfinished work, which would otherwise wait for ever while installs went over
/// it, it is taken for ended: this version's installer replaced the earlier one's programs once none of them ran. A
/// temporary of another scope is left alone.
Judgement judgeEarlierMark(std::string_view name, const std::filesystem::path& path, Leftover kind)
{
    for (std::size_t dash = name.find('-'); dash != std::string_view::npos; dash = name.find('-', dash + 1)) {
        const std::string_view rest = name.substr(dash + 1);
        if (rest.size() < ScopeDigits + 3 || !isHexDigits(rest.substr(0, ScopeDigits))
            || rest[ScopeDigits] != getKindLetter(kind))
            continue;
        const std::string_view digits = rest.substr(ScopeDigits + 1);
        pid_t owner = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), owner);
        if (error != std::errc() || owner <= 0 || end == digits.data() + digits.size() || *end != '-')
            continue;
        if (rest.substr(0, ScopeDigits) != getScopeHash())
            return kind == Leftover::Recovered ? Judgement::Ended : Judgement::NotOurs;
        if (kill(owner, 0) != 0 && errno == ESRCH)
            return Judgement::Ended;
        const std::optional<std::int64_t> started = getStartTime(owner);
        return started && *started > getBirthTime(path) ? Judgement::Ended : Judgement::InUse;
    }
    return Judgement::NotOurs;
}

bool hasLockMark(std::string_view name, Leftover kind)
{
    const std::string mark = std::string(LockMark) + getKindLetter(kind) + '-';
    for (std::size_t found = name.find(mark); found != std::string_view::npos; found = name.find(mark, found + 1)) {
        const std::string_view rest = name.substr(found + mark.size());
        if (rest.size() > RandomDigits && isHexDigits(rest.substr(0, RandomDigits)) && rest[RandomDigits] == '-')
            return true;
    }
    return false;
}

bool belongsToUser(const std::filesystem::path& path)
{
    struct stat status { };
    return lstat(path.c_str(), &status) == 0 && status.st_uid == geteuid();
}

struct Judged {
    Judgement Verdict = Judgement::NotOurs;
    std::optional<EntryLock> Lock;
};

/// An entry whose owner has ended is locked, so that no other process takes it in hand too.
Judged judge(const std::filesystem::path& path, Leftover kind)
{
    const std::string name = path.filename();
    Judgement judgement = Judgement::NotOurs;
    if (hasLockMark(name, kind))
        judgement = Judgement::Ended;
    else
        judgement = judgeEarlierMark(name, path, kind);
    if (judgement != Judgement::Ended)
        return {judgement};
    std::optional<EntryLock> lock = EntryLock::TryTake(path.native());
    return lock ? Judged{Judgement::Ended, std::move(lock)} : Judged{Judgement::InUse};
}

/// Lists the folder's entries whose names begin with the prefix. A missing folder has none. Throws FileSystemException
/// when the folder cannot be read through.
List<std::filesystem::path> listPrefixed(const Path& folder, StringRef prefix)
{
    List<std::filesystem::path> entries;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder.c_str(), error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().filename().string().starts_with(prefix))
            entries.Add(entry->path());
    }
    if (error && error != std::errc::no_such_file_or_directory)
        throw FileSystemException(String::Format("failed to list {}", folder), error.value());
    return entries;
}

/// Whether failures to list the folder or to take a leftover in hand are thrown, or only end the work quietly.
enum class Failures { Thrown, Ignored };

/// Takes the leftovers in hand one at a time, each let go before the next is taken, so that a folder with many of them
/// does not take a descriptor for each at once. A leftover that cannot be taken in hand is not one that a live process
/// works on, so it is not answered as in use: where failures are thrown, the failure tells why.
List<Path> forEachLeftover(const Path& folder, StringRef prefix, bool takesRecovered, Failures failures,
    const std::function<void(TakenLeftover&)>& handle)
{
    // Listed first, since the handling may rename entries, which a listing that goes on meanwhile could show again.
    List<std::filesystem::path> entries;
    List<Path> inUse;
    try {
        entries = listPrefixed(folder, prefix);
        for (const std::filesystem::path& entry : entries) {
            if (!belongsToUser(entry))
                continue;
            Judged judged = judge(entry, Leftover::Removed);
            if (judged.Verdict == Judgement::NotOurs && takesRecovered)
                judged = judge(entry, Leftover::Recovered);
            if (judged.Verdict == Judgement::Ended) {
                TakenLeftover leftover{entry.native(), std::move(*judged.Lock)};
                handle(leftover);
            } else if (judged.Verdict == Judgement::InUse) {
                inUse.Add(entry.native());
            }
        }
    } catch (const FileSystemException&) {
        if (failures == Failures::Thrown)
            throw;
    }
    return inUse;
}

}

String MarkAsOurs(StringRef prefix, Leftover kind)
{
    // Drawn anew each time, since a copy of this process made by fork would draw what this one does.
    std::random_device random;
    const std::uint64_t number = (std::uint64_t{random()} << 32) | random();
    // A prefix that ends with a dash gives the mark its own: the mark is still found by its dash in front.
    const std::string_view mark = prefix.ends_with('-') ? LockMark.substr(1) : LockMark;
    return String::Format("{}{}{}-{:016x}-", prefix, mark, getKindLetter(kind), number);
}

FoundLeftovers FindLeftovers(const Path& folder, StringRef prefix)
{
    FoundLeftovers found;
    found.InUse = forEachLeftover(
        folder, prefix, true, Failures::Thrown, [&](TakenLeftover& leftover) { found.Ended.Add(std::move(leftover)); });
    return found;
}

List<Path> ForEachLeftover(
    const Path& folder, StringRef prefix, const std::function<void(TakenLeftover& leftover)>& handle)
{
    return forEachLeftover(folder, prefix, true, Failures::Thrown, handle);
}

void RemoveLeftovers(const Path& folder, StringRef prefix)
{
    forEachLeftover(folder, prefix, false, Failures::Ignored, [](TakenLeftover& leftover) {
        std::error_code ignored;
        std::filesystem::remove_all(leftover.Entry.c_str(), ignored);
    });
}

}
