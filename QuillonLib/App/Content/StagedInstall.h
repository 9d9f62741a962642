#pragma once

#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/Files/Stream.h"
#include "ZorlinCore/Files/TemporaryDirectory.h"
#include "ZorlinCore/List.h"

#include <functional>
#include <optional>

namespace Quillon {

/// Puts a set of files and folders into a folder all at once or not at all: each file is written aside first, and only
/// when all of them have been is anything moved into place. Unless committed, it leaves the folder as it found it.
class StagedInstall {
public:
    /// Writes aside in a hidden folder inside `root`, so that moving into place is a rename. A folder that a killed
    /// install left there is removed then.
    explicit StagedInstall(const Zorlin::Path& root);
    ~StagedInstall();
    StagedInstall(const StagedInstall&) = delete;
    StagedInstall& operator=(const StagedInstall&) = delete;

    /// Writes the file's content aside. It will replace a file of that path.
    void AddFile(const Zorlin::Path& target, const std::function<void(Zorlin::Stream&)>& write);
    void AddFolder(const Zorlin::Path& target);

    /// Moves everything into place. When a step fails, those before it are undone and the failure is thrown.
    void Commit();

private:
    struct Item {
        Zorlin::Path Target;
        Zorlin::Path Staged; ///< Empty for a folder.
    };
    struct Done {
        Zorlin::Path Target;
        Zorlin::Path Staged; ///< Where the new file returns to on undoing; empty for a folder.
        Zorlin::Path Replaced; ///< Where the file that it replaced waits; empty when there was none.
    };

    Zorlin::Path stagingFolder();
    void moveIntoPlace(const Item& item);
    void createFolders(const Zorlin::Path& folder);
    void undo() noexcept;

    Zorlin::Path m_root;
    std::optional<Zorlin::TemporaryDirectory> m_staging;
    Zorlin::List<Item> m_items;
    Zorlin::List<Done> m_done;
    /// Folders that did not exist, in the order of their creation.
    Zorlin::List<Zorlin::Path> m_createdFolders;
    int m_count = 0;
};

}
