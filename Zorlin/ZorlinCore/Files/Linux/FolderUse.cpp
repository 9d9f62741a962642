#include "ZorlinCore/Files/FolderUse.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/EntryLock.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/Linux/Leftovers.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <vector>

namespace Zorlin {

namespace {

/// Inside each folder that is used so. Its time is that of the folder's last use.
constexpr StringRef UseFileName = ".in-use";
/// A folder on its way out is renamed to this prefix with a mark, and removed by the next sweep should its removal be
/// killed.
constexpr StringRef RemovedPrefix = "removed-";
constexpr int NoCreation = 0;

FileDescriptor openUseFile(const Path& folder, int creation)
{
    return FileDescriptor(open(
        (folder / UseFileName).c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | creation, S_IRUSR | S_IWUSR));
}

int lockUseFile(const FileDescriptor& file, int operation)
{
    int result = 0;
    while ((result = flock(file.Get(), operation)) != 0 && errno == EINTR) { }
    return result;
}

bool isStillNamedBy(const FileDescriptor& file, const Path& path)
{
    struct stat opened { };
    struct stat named { };
    return fstat(file.Get(), &opened) == 0 && lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino;
}

struct Candidate {
    Path Folder;
    std::int64_t LastUse; ///< Nanoseconds since the epoch.
};

std::int64_t toNanoseconds(const struct timespec& time)
{
    constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;
    return static_cast<std::int64_t>(time.tv_sec) * NanosecondsPerSecond + time.tv_nsec;
}

/// The time of the last use, or of the last change of a folder that no use has stamped yet, as one that an earlier
/// version made. Nothing for what is no folder, such as a link.
std::optional<std::int64_t> getLastUse(const Path& folder)
{
    struct stat status { };
    if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return std::nullopt;
    struct stat use { };
    if (lstat((folder / UseFileName).c_str(), &use) == 0 && S_ISREG(use.st_mode))
        return toNanoseconds(use.st_mtim);
    return toNanoseconds(status.st_mtim);
}

/// Whether a process uses the folder. Where the file system keeps no locks, every folder counts as in use.
bool isInUse(const Path& folder)
{
    const FileDescriptor use = openUseFile(folder, NoCreation);
    if (!use)
        return errno != ENOENT;
    return lockUseFile(use, LOCK_EX | LOCK_NB) != 0;
}

/// Takes the folder's use file in hand, so that nobody begins to use it, and renames the folder out of the way while
/// it holds it: a process that waited for the file then finds it gone, and makes the folder anew where it wants one.
void removeUnlessInUse(const Path& folder)
{
    std::optional<EntryLock> folderLock = EntryLock::TryTake(folder);
    if (!folderLock)
        return;
    Path removed;
    {
        const FileDescriptor use = openUseFile(folder, O_CREAT);
        if (!use || lockUseFile(use, LOCK_EX | LOCK_NB) != 0 || !isStillNamedBy(use, folder / UseFileName))
            return;
        removed = folder.GetParent() / FileSystem::MarkAsOurs(RemovedPrefix);
        if (!FileSystem::RenameWithoutReplacing(folder, removed))
            return;
    }
    FileSystem::RemoveAll(removed);
}

}

FolderUse FolderUse::Take(const Path& folder)
{
    if (auto use = take(folder, true))
        return std::move(*use);
    throw FileSystemException(String::Format("failed to mark {} as in use", folder), ENOLCK);
}

std::optional<FolderUse> FolderUse::TryTake(const Path& folder)
{
    return take(folder, false);
}

std::optional<FolderUse> FolderUse::take(const Path& folder, bool creates)
{
    // Each attempt but the last lost the folder to a removal between its opening and its locking.
    constexpr int Attempts = 100;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        if (creates)
            FileSystem::CreateDirectories(folder);
        FileDescriptor use = openUseFile(folder, O_CREAT);
        if (!use) {
            if (errno == ENOENT && !creates)
                return std::nullopt;
            if (errno == ENOENT)
                continue;
            throw FileSystemException(String::Format("failed to open {} to lock it", folder / UseFileName), errno);
        }
        // A removal holds the file only while it renames the folder. A file system that keeps no locks leaves the use
        // unlocked, and no removal takes the folder for unused either.
        const bool isLocked = lockUseFile(use, LOCK_SH) == 0;
        if (isLocked && !isStillNamedBy(use, folder / UseFileName)) {
            if (!creates)
                return std::nullopt;
            continue;
        }
        futimens(use.Get(), nullptr);
        return FolderUse(folder, std::move(use));
    }
    return std::nullopt;
}

void FolderUse::RemoveUnusedFolders(
    const Path& parent, std::size_t keep, const std::function<bool(StringRef name)>& counts)
{
    try {
        FileSystem::RemoveLeftovers(parent, RemovedPrefix);
        if (!FileSystem::IsDirectory(parent))
            return;
        std::vector<Candidate> candidates;
        for (Path& folder : FileSystem::GetDirectories(parent)) {
            if (!counts(folder.GetFileName()))
                continue;
            if (const auto lastUse = getLastUse(folder))
                candidates.push_back({std::move(folder), *lastUse});
        }
        std::ranges::stable_sort(candidates, std::ranges::greater(), &Candidate::LastUse);
        std::size_t kept = 0;
        for (const Candidate& candidate : candidates) {
            if (isInUse(candidate.Folder))
                continue;
            if (kept < keep)
                ++kept;
            else
                removeUnlessInUse(candidate.Folder);
        }
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

}
