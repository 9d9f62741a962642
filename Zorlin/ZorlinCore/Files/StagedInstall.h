#pragma once

#include "ZorlinCore/Files/EntryLock.h"
#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/Files/StagedInstallRefusedException.h"
#include "ZorlinCore/Files/Stream.h"
#include "ZorlinCore/Files/TemporaryDirectory.h"
#include "ZorlinCore/List.h"

#include <functional>
#include <optional>

namespace Zorlin {

/// Puts a set of files and folders into a folder all at once or not at all: each file is written aside first, and only
/// when all of them have been is anything moved into place. Unless committed, it leaves the folder as it found it, also
/// when it is killed: the next install, or Recover at the next start, then takes back what it had moved.
class StagedInstall {
public:
    /// Keeps a record of what was installed in step with the files. It is given what Commit was given to record, once
    /// every move has been made; for an install that was killed between its last move and its record, by Recover or
    /// the next install. It may be called again for the same install, so it must add what is already there harmlessly.
    using Recorder = std::function<void(const List<String>& record)>;

    /// Writes aside in a hidden folder inside `root`, so that moving into place is a rename. What a killed install left
    /// there is recovered first. The targets lie below `root`. The root and the folders above it are the user's to
    /// arrange, links among them; a link or a file in the place of a folder below it is refused.
    explicit StagedInstall(const Path& root, Recorder recorder = {});
    ~StagedInstall();
    StagedInstall(const StagedInstall&) = delete;
    StagedInstall& operator=(const StagedInstall&) = delete;

    /// Writes the file's content aside. It will replace a file of that path, and an earlier one added for it. The
    /// first call locks the root against every other install and recovery, whatever process or namespace they run
    /// in, until this object ends. Then it recovers what killed installs left in the root. It throws
    /// StagedInstallRefusedException when another holds the root, when an unfinished install is still there (one
    /// that an earlier version works on, or whose recovery failed), or when the root cannot be changed.
    void AddFile(const Path& target, const std::function<void(Stream&)>& write);
    void AddFolder(const Path& target);

    /// Moves everything into place, then gives the record to the recorder. When a move fails, those before it are
    /// undone, each file that was replaced is put back, nothing is recorded, and the failure is thrown. The recorder's
    /// exceptions pass through; the files stay in place then, and Recover at the next start records them.
    void Commit(const List<String>& record = {});

    /// Brings each install into `root` that was killed part way back to all old or all new: one that had made every
    /// move is recorded again, and any other loses the files that it added and gets back those that it replaced; the
    /// folders that it made go once empty, the root and those above it too when it made them, but none through a link
    /// that has taken the place of one of them. What an install that was over had not yet removed is only removed,
    /// killed at any point of that removal. An install is known to be killed by its lock, which ends with its process,
    /// wherever that ran; those that are still being worked on are left alone, and nothing is done while another
    /// install or recovery holds the root. Failures are logged.
    static void Recover(const Path& root, const Recorder& recorder);
    /// The same for the holder of the root's lock.
    static void Recover(const Path& root, const Recorder& recorder, const EntryLock& rootLock);

    /// Locks `root` as an install does, for a program that removes what installs put there: until the lock ends, every
    /// install and recovery in it is refused. Throws StagedInstallRefusedException (Installing) when an install holds
    /// it. Nothing when the root is missing.
    static std::optional<EntryLock> LockRoot(const Path& root);

private:
    /// Recover, answering how many unfinished installs are still there. `failure`, when given, gets the error number
    /// of the first one whose recovery failed, or stays 0 when all that are left are still worked on.
    static int recoverAll(const Path& root, const Recorder& recorder, int* failure = nullptr);

    struct Item {
        Path Target;
        Path Staged; ///< Empty for a folder.
        bool Replaces = false; ///< Decided when the moves begin.
    };
    struct Done {
        Path Target;
        Path Staged; ///< Where a new file that replaced none returns to on undoing; empty for a folder.
        Path Replaced; ///< Where the file that it replaced waits; empty when there was none.
    };

    Path stagingFolder();
    /// Makes the root when it is missing, and locks it, unless another holds it.
    void lockRoot();
    /// Decides for each file whether it replaces one, and writes down all moves before the first is made.
    void writePlan(const List<Path>& folders, const List<String>& record);
    List<Path> findMissingFolders() const;
    void moveIntoPlace(const Item& item);
    void markCommitted();
    void createFolders(const Path& folder);
    void undo() noexcept;
    /// Removes the staging folder of an install that is over, marked first as done, with the count of the folders
    /// above it that are to go as well should this process be killed before it removes them itself.
    void removeStaging(int madeRootLevels) noexcept;

    Path m_root;
    Recorder m_recorder;
    /// Held from the check for unfinished installs until the record has been written, so that no other install
    /// passes the check in between, and no recovery takes this one for killed once it stands.
    std::optional<EntryLock> m_rootLock;
    std::optional<TemporaryDirectory> m_staging;
    List<Item> m_items;
    List<Done> m_done;
    /// Folders that did not exist, in the order of their creation.
    List<Path> m_createdFolders;
    /// How many of them hold the root: the root itself and those above it.
    int m_madeRootLevels = 0;
    int m_count = 0;
};

}
