#pragma once

#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/Files/Stream.h"
#include "ZorlinCore/Files/TemporaryDirectory.h"
#include "ZorlinCore/List.h"

#include <functional>
#include <optional>

namespace Zorlin {

/// Puts a set of files and folders into a folder all at once or not at all: each file is written aside first, and only
/// when all of them have been is anything moved into place. Unless committed, it leaves the folder as it found it.
class StagedInstall {
public:
    /// Writes aside in a hidden folder inside `root`, so that moving into place is a rename. A folder that a killed
    /// install left there is removed then, once each file that its entries had replaced is back in its place. The
    /// targets lie below `root`. The root and the folders above it are the user's to arrange, links among them; a link
    /// or a file in the place of a folder below it is refused.
    explicit StagedInstall(const Path& root);
    ~StagedInstall();
    StagedInstall(const StagedInstall&) = delete;
    StagedInstall& operator=(const StagedInstall&) = delete;

    /// Writes the file's content aside. It will replace a file of that path.
    void AddFile(const Path& target, const std::function<void(Stream&)>& write);
    void AddFolder(const Path& target);

    /// Moves everything into place. When a step fails, those before it are undone, each file that was replaced is put
    /// back, and the failure is thrown.
    void Commit();

private:
    struct Item {
        Path Target;
        Path Staged; ///< Empty for a folder.
    };
    struct Done {
        Path Target;
        Path Staged; ///< Where a new file that replaced none returns to on undoing; empty for a folder.
        Path Replaced; ///< Where the file that it replaced waits; empty when there was none.
    };

    Path stagingFolder();
    void moveIntoPlace(const Item& item);
    /// Sets the files that were replaced aside for good, once every move has been made.
    void discardReplaced();
    /// Puts back what the entries of installs that were killed part way through their moves had replaced.
    void restoreLeftovers() const;
    void createFolders(const Path& folder);
    void undo() noexcept;

    Path m_root;
    std::optional<TemporaryDirectory> m_staging;
    List<Item> m_items;
    List<Done> m_done;
    /// Folders that did not exist, in the order of their creation.
    List<Path> m_createdFolders;
    int m_count = 0;
};

}
