#include "ZorlinCore/Files/StagedInstall.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileStream.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/InstallPlan.h"
#include "ZorlinCore/Files/StagedInstallRefusedException.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <set>
#include <system_error>

namespace Zorlin {

namespace {

constexpr StringRef StagingPrefix = ".installing-";
/// An install that is over, whether it stands or was undone, gives its staging folder this prefix in one step before
/// removing it. The removal goes in the order in which the file system lists the folder, so a kill part way would
/// otherwise leave a staging folder that tells what it does not hold, such as files to put back without the mark that
/// the install stands. Such a folder is only ever removed, and earlier versions do not take it for an install.
constexpr StringRef DonePrefix = ".install-done-";
/// In the staging folder, each file that an entry replaced waits at its own path below the root, so that an install
/// that is killed before it has made every move leaves the next one what to put back, and where.
constexpr StringRef ReplacedFolder = "replaced";
/// Written before the first move.
constexpr StringRef PlanFile = "plan.json";
/// The plan takes this name in one step once every move has been made: from then on the install stands.
constexpr StringRef CommittedFile = "committed.json";
/// Follows the prefix in the name of the staging folder of an install that made the root, and the count of the
/// folders that it made, from the root up. Made with the folder in one step, since no rename of the install comes
/// before it in which a kill could leave the made folders untold. A folder that is done bears it when those folders
/// are to go with it.
constexpr StringRef MadeRootMark = "made";

String getPrefix(StringRef prefix, int madeRootLevels)
{
    return madeRootLevels == 0 ? String(prefix) : String::Format("{}{}{}", prefix, MadeRootMark, madeRootLevels);
}

int readMadeRootLevels(const Path& folder, StringRef prefix)
{
    const String name = folder.GetFileName();
    const std::string_view rest = std::string_view(name).substr(std::min(name.size(), prefix.size()));
    int levels = 0;
    if (rest.starts_with(MadeRootMark))
        std::from_chars(rest.data() + MadeRootMark.size(), rest.data() + rest.size(), levels);
    return std::max(levels, 0);
}

/// Gives the folder, which this process holds locked, a name under the prefix in one step, so that it is read for what
/// it holds from then on. Should this process end, whether the handling failed or it was killed, the lock goes with it
/// and the next start takes the folder in hand again. Empty when the folder is gone.
std::optional<Path> takeUnder(const Path& folder, StringRef prefix, int madeRootLevels)
{
    for (;;) {
        const Path taken = folder.GetParent()
            / (FileSystem::MarkAsOurs(getPrefix(prefix, madeRootLevels), FileSystem::Leftover::Recovered) + "0");
        try {
            if (FileSystem::RenameWithoutReplacing(folder, taken))
                return taken;
        } catch (const SystemCallException& exception) {
            if (exception.GetCode() == ENOENT)
                return std::nullopt;
            throw;
        }
    }
}

/// Gives the file the target's name, replacing whatever file had it, in one step.
void moveOnto(const Path& from, const Path& to)
{
    std::error_code error;
    std::filesystem::rename(from.c_str(), to.c_str(), error);
    if (error)
        ZORLIN_THROW(FileSystemException(String::Format("failed to move onto {}", to), error.value()));
}

/// The same for a target that is to be new: a file that has appeared there since is not taken.
void moveOntoNothing(const Path& from, const Path& to)
{
    int error = EEXIST;
    try {
        if (FileSystem::RenameWithoutReplacing(from, to))
            return;
    } catch (const SystemCallException& exception) {
        error = exception.GetCode();
    }
    ZORLIN_THROW(FileSystemException(String::Format("failed to move onto {}", to), error));
}

bool isFile(const Path& path)
{
    std::error_code ignored;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(path.c_str(), ignored));
}

/// A file in the place of one of the target's folders below the root, or a folder in the place of the target itself.
/// The root and the folders above it are the user's to arrange, with links too.
void requirePlace(const Path& root, const Path& target, bool isFolder)
{
    namespace fs = std::filesystem;
    if (!isFolder && fs::is_directory(fs::symlink_status(target.c_str())))
        ZORLIN_THROW(FileSystemException(String::Format("{} is a folder", target), EISDIR));
    for (Path folder = isFolder ? target : target.GetParent(); folder != root; folder = folder.GetParent()) {
        if (folder == folder.GetParent())
            ZORLIN_THROW(InvalidArgumentException(String::Format("{} is not inside {}", target, root)));
        const auto status = fs::symlink_status(folder.c_str());
        if (fs::exists(status) && !fs::is_directory(status))
            ZORLIN_THROW(FileSystemException(String::Format("{} is not a folder", folder), ENOTDIR));
    }
}

/// The first folder above those that an install made for its root; the root itself when it made none.
Path getAboveMade(const Path& root, int made)
{
    Path above = root;
    for (int level = 0; level < made && above != above.GetParent(); ++level)
        above = above.GetParent();
    return above;
}

/// Removes a folder that an install made, once it is empty. A link, or a file, in the place of the folder or of one
/// between it and `above` leads elsewhere, and nothing is removed then. Tells whether the folder is gone.
bool removeIfEmpty(const Path& folder, const Path& above)
{
    namespace fs = std::filesystem;
    for (Path path = folder; path != above && path != path.GetParent(); path = path.GetParent()) {
        std::error_code error;
        const auto status = fs::symlink_status(path.c_str(), error);
        if (fs::exists(status) && !fs::is_directory(status))
            return false;
    }
    std::error_code notEmpty;
    fs::remove(folder.c_str(), notEmpty);
    return !notEmpty;
}

/// Puts back each file that the entries of a killed install had replaced. Found by listing, since an install of an
/// earlier version wrote no plan.
void restoreReplaced(const Path& root, const Path& staging)
{
    namespace fs = std::filesystem;
    // Listed first, since moving files out of a folder while reading it may skip some.
    const Path replaced = staging / ReplacedFolder;
    List<Path> files;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(replaced.c_str(), error), end; !error && entry != end;
         entry.increment(error)) {
        if (fs::is_regular_file(entry->symlink_status(error)))
            files.Add(entry->path().native());
    }
    for (const Path& file : files) {
        const Path target = root / replaced.GetRelativePath(file);
        try {
            requirePlace(root, target, false);
            FileSystem::CreateDirectories(target.GetParent());
            moveOnto(file, target);
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
        }
    }
}

/// Takes away what a killed install had added: a file that has left the staging folder is in its place, unless it
/// was put back there. A folder goes only once it is empty.
void removeAdded(const Path& root, const Path& staging, const InstallPlan& plan, const Path& above)
{
    for (auto move = plan.Moves.rbegin(); move != plan.Moves.rend(); ++move) {
        const Path target = root / move->Target;
        if (move->Replaces || FileSystem::Exists(staging / move->Staged))
            continue;
        try {
            // A link put in the place of a folder since would lead the removal elsewhere.
            requirePlace(root, target, false);
            if (isFile(target))
                FileSystem::RemoveFile(target);
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
        }
    }
    for (auto folder = plan.Folders.rbegin(); folder != plan.Folders.rend(); ++folder)
        removeIfEmpty(root / *folder, above);
}

/// Removes what is left of an install that is over, then the folders that it made for its root, up to `above`, once
/// they are empty.
void removeDone(const Path& root, const Path& done, const Path& above)
{
    FileSystem::RemoveAll(done);
    for (Path folder = root; folder != above; folder = folder.GetParent()) {
        if (!removeIfEmpty(folder, above))
            break;
    }
}

/// The root's lock, taken as a staging folder's is: where the file system keeps no locks, it is held unlocked, as
/// an install must go on there. Nothing when another holds it, or the root is missing or no longer the folder that
/// was locked.
std::optional<EntryLock> tryToLockRoot(const Path& root)
{
    std::error_code error;
    const auto canonical = std::filesystem::canonical(root.c_str(), error);
    if (error)
        return std::nullopt;
    return EntryLock::TakeNew(Path(canonical.native()));
}

using Refusal = StagedInstallRefusedException;

/// The library, or a folder in it, can no longer be changed: no other program is to blame.
bool isReadOnlyError(int error)
{
    return error == EROFS || error == EACCES || error == EPERM;
}

/// Records again an install that had made every move, or brings back all that any other had replaced and takes away
/// what it had added. Then it is over, and its staging folder goes. The staging folder is this process's already.
void recoverInstall(const Path& root, const Path& staging, int madeRootLevels, const StagedInstall::Recorder& recorder)
{
    // The folders that an undone install made for its root go with its staging folder.
    int madeLevelsToRemove = madeRootLevels;
    if (FileSystem::Exists(staging / CommittedFile)) {
        if (recorder)
            recorder(InstallPlan::Read(staging / CommittedFile).Record);
        madeLevelsToRemove = 0;
    } else {
        restoreReplaced(root, staging);
        if (FileSystem::Exists(staging / PlanFile))
            removeAdded(root, staging, InstallPlan::Read(staging / PlanFile), getAboveMade(root, madeRootLevels));
    }
    if (const auto done = takeUnder(staging, DonePrefix, madeLevelsToRemove))
        removeDone(root, *done, getAboveMade(root, madeLevelsToRemove));
}

}

StagedInstall::StagedInstall(const Path& root, Recorder recorder)
    : m_root(root)
    , m_recorder(std::move(recorder))
{
}

StagedInstall::~StagedInstall()
{
    const Path above = getAboveMade(m_root, m_madeRootLevels);
    const auto removeCreated = [&] {
        for (auto folder = m_createdFolders.rbegin(); folder != m_createdFolders.rend(); ++folder)
            removeIfEmpty(*folder, above);
    };
    // Those in the root go while the plan still tells them, should this process be killed; the root and those above
    // it, which hold the staging folder, once it has gone.
    removeCreated();
    // Not committed, or undone: nothing that it holds is needed any more.
    if (m_staging)
        removeStaging(m_madeRootLevels);
    removeCreated();
}

void StagedInstall::Recover(const Path& root, const Recorder& recorder)
{
    if (!FileSystem::Exists(root))
        return;
    try {
        // An install that holds the root recovers what lies there itself, before it begins, under the same lock.
        const std::optional<EntryLock> lock = tryToLockRoot(root);
        if (!lock) {
            ZORLIN_LOG_EXCEPTION(Refusal(Refusal::Cause::Busy, root, EBUSY));
            return;
        }
        recoverAll(root, recorder);
    } catch (const FileSystemException& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

void StagedInstall::Recover(const Path& root, const Recorder& recorder, const EntryLock& /*rootLock*/)
{
    try {
        recoverAll(root, recorder);
    } catch (const FileSystemException& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

std::optional<EntryLock> StagedInstall::LockRoot(const Path& root)
{
    if (!FileSystem::Exists(root))
        return std::nullopt;
    auto lock = tryToLockRoot(root);
    if (!lock && FileSystem::Exists(root))
        ZORLIN_THROW(Refusal(Refusal::Cause::Installing, root, EBUSY));
    return lock;
}

int StagedInstall::recoverAll(const Path& root, const Recorder& recorder, int* failure)
{
    // Those that were over when their process ended are only removed.
    FileSystem::ForEachLeftover(root, DonePrefix, [&](const FileSystem::TakenLeftover& leftover) {
        try {
            const int madeRootLevels = readMadeRootLevels(leftover.Entry, DonePrefix);
            if (const auto done = takeUnder(leftover.Entry, DonePrefix, madeRootLevels))
                removeDone(root, *done, getAboveMade(root, madeRootLevels));
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
        }
    });
    int unrecovered = 0;
    const List<Path> inUse
        = FileSystem::ForEachLeftover(root, StagingPrefix, [&](const FileSystem::TakenLeftover& leftover) {
              try {
                  // Should this process be killed as well, the next start finds it under a name that tells the same.
                  const int madeRootLevels = readMadeRootLevels(leftover.Entry, StagingPrefix);
                  if (const auto staging = takeUnder(leftover.Entry, StagingPrefix, madeRootLevels))
                      recoverInstall(root, *staging, madeRootLevels, recorder);
              } catch (const std::exception& exception) {
                  ZORLIN_LOG_EXCEPTION(exception);
                  if (failure && *failure == 0)
                      *failure = GetErrorNumber(exception);
                  ++unrecovered;
              }
          });
    return unrecovered + inUse.Count();
}

void StagedInstall::AddFile(const Path& target, const std::function<void(Stream&)>& write)
{
    requirePlace(m_root, target, false);
    const Path staged = stagingFolder() / std::to_string(m_count++);
    FileStream output(staged, FileMode::Write);
    write(output);
    output.Close();
    // The later one wins, as when the files are written one after the other.
    const auto earlier = std::ranges::find_if(
        m_items, [&](const Item& item) { return item.Target == target && !item.Staged.IsEmpty(); });
    if (earlier == m_items.end()) {
        m_items.Add({target, staged});
        return;
    }
    FileSystem::RemoveFile(earlier->Staged);
    earlier->Staged = staged;
}

void StagedInstall::AddFolder(const Path& target)
{
    requirePlace(m_root, target, true);
    m_items.Add({target, {}});
}

void StagedInstall::Commit(const List<String>& record)
{
    try {
        // Also for an install of folders alone, whose record would otherwise be written beside another's.
        lockRoot();
        const List<Path> folders = findMissingFolders();
        writePlan(folders, record);
        for (const Path& folder : folders)
            createFolders(folder);
        for (const Item& item : m_items)
            moveIntoPlace(item);
        markCommitted();
    } catch (...) {
        undo();
        throw;
    }
    // What was replaced goes with the staging folder.
    m_done.clear();
    m_createdFolders.clear();
    if (m_recorder) {
        try {
            m_recorder(record);
        } catch (...) {
            // The staging folder holds what lets the next start write the record.
            if (m_staging)
                m_staging->Keep();
            m_staging.reset();
            throw;
        }
    }
    // The install stands, with the folders that it made.
    if (m_staging)
        removeStaging(0);
}

Path StagedInstall::stagingFolder()
{
    if (!m_staging) {
        lockRoot();
        // Recovered later, an install that lay here unfinished would put back what it had replaced over this one.
        int failure = 0;
        if (recoverAll(m_root, m_recorder, &failure) > 0) {
            if (isReadOnlyError(failure))
                ZORLIN_THROW(Refusal(Refusal::Cause::UnfinishedInReadOnlyRoot, m_root, failure));
            ZORLIN_THROW(Refusal(Refusal::Cause::Unfinished, m_root, EBUSY));
        }
        // What an install that is killed from now on leaves is recovered by the next, not thrown away.
        try {
            m_staging.emplace(getPrefix(StagingPrefix, m_madeRootLevels), m_root, FileSystem::Leftover::Recovered);
        } catch (const FileSystemException& exception) {
            if (isReadOnlyError(exception.GetCode()))
                ZORLIN_THROW(Refusal(Refusal::Cause::ReadOnlyRoot, m_root, exception.GetCode()));
            throw;
        }
    }
    return m_staging->GetPath();
}

void StagedInstall::lockRoot()
{
    if (m_rootLock)
        return;
    // A root that another install made and then removed again, once it had undone itself, is made anew.
    constexpr int Attempts = 3;
    for (int attempt = 0; !m_rootLock && attempt < Attempts; ++attempt) {
        const std::size_t created = m_createdFolders.size();
        try {
            createFolders(m_root);
        } catch (const FileSystemException& exception) {
            if (isReadOnlyError(exception.GetCode()))
                ZORLIN_THROW(Refusal(Refusal::Cause::ReadOnlyRoot, m_root, exception.GetCode()));
            throw;
        }
        m_rootLock = tryToLockRoot(m_root);
        if (m_rootLock) {
            m_madeRootLevels = static_cast<int>(m_createdFolders.size() - created);
            return;
        }
        // The folders are the holder's now, which may be filling them.
        m_createdFolders.resize(created);
        if (FileSystem::IsDirectory(m_root))
            break;
    }
    ZORLIN_THROW(Refusal(Refusal::Cause::Busy, m_root, EBUSY));
}

List<Path> StagedInstall::findMissingFolders() const
{
    List<Path> folders;
    std::set<Path> planned;
    for (const Item& item : m_items) {
        List<Path> missing;
        for (Path folder = item.Staged.IsEmpty() ? item.Target : item.Target.GetParent();
             folder != m_root && !planned.contains(folder) && !FileSystem::Exists(folder); folder = folder.GetParent())
            missing.Insert(0, folder);
        folders.insert(folders.end(), missing.begin(), missing.end());
        planned.insert(missing.begin(), missing.end());
    }
    return folders;
}

void StagedInstall::writePlan(const List<Path>& folders, const List<String>& record)
{
    InstallPlan plan{.Record = record};
    for (const Path& folder : folders)
        plan.Folders.Add(m_root.GetRelativePath(folder));
    for (Item& item : m_items) {
        if (item.Staged.IsEmpty())
            continue;
        item.Replaces = isFile(item.Target);
        plan.Moves.Add({m_root.GetRelativePath(item.Target), item.Staged.GetFileName(), item.Replaces});
    }
    if (m_staging)
        plan.Write(m_staging->GetPath() / PlanFile);
}

void StagedInstall::moveIntoPlace(const Item& item)
{
    if (item.Staged.IsEmpty())
        return;
    if (!item.Replaces) {
        moveOntoNothing(item.Staged, item.Target);
        m_done.Add({item.Target, item.Staged, {}});
        return;
    }
    const Path replaced = m_staging->GetPath() / ReplacedFolder / m_root.GetRelativePath(item.Target);
    FileSystem::CreateDirectories(replaced.GetParent());
    moveOnto(item.Target, replaced);
    try {
        moveOnto(item.Staged, item.Target);
    } catch (...) {
        moveOnto(replaced, item.Target);
        throw;
    }
    m_done.Add({item.Target, item.Staged, replaced});
}

void StagedInstall::markCommitted()
{
    if (!m_staging)
        return;
    // The moved files must outlast a power failure before the plan says that they are all in place.
    FileSystem::SyncVolume(m_root);
    moveOnto(m_staging->GetPath() / PlanFile, m_staging->GetPath() / CommittedFile);
    FileSystem::SyncVolume(m_staging->GetPath());
}

void StagedInstall::removeStaging(int madeRootLevels) noexcept
{
    try {
        // Under its own name, the staging folder would be read for what it no longer holds once part of it had gone.
        // Held until it has gone, or until this process ends.
        const EntryLock lock = m_staging->Release();
        const std::optional<Path> done = takeUnder(m_staging->GetPath(), DonePrefix, madeRootLevels);
        m_staging.reset();
        if (done)
            FileSystem::RemoveAll(*done);
    } catch (const std::exception& exception) {
        // Left for the next start, which reads it as it is.
        ZORLIN_LOG_EXCEPTION(exception);
    }
    m_staging.reset();
}

void StagedInstall::createFolders(const Path& folder)
{
    List<Path> missing;
    for (Path path = folder; !FileSystem::Exists(path) && path != path.GetParent(); path = path.GetParent())
        missing.Insert(0, path);
    for (const Path& path : missing) {
        FileSystem::CreateDirectories(path);
        m_createdFolders.Add(path);
    }
}

void StagedInstall::undo() noexcept
{
    for (auto done = m_done.rbegin(); done != m_done.rend(); ++done) {
        try {
            // Moving the replaced file back takes the new one away with it, so that even when the new one could not
            // be moved, the user's own file is not left in the staging folder, which goes.
            if (done->Replaced.IsEmpty())
                moveOnto(done->Target, done->Staged);
            else
                moveOnto(done->Replaced, done->Target);
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
        }
    }
    m_done.clear();
}

}
