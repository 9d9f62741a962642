#pragma once

#include "QuillonLib/Sounds/AudioItem.h"
#include "ZorlinCore/Files/Path.h"

#include <functional>
#include <map>

namespace Quillon {

/// The first of `node` and its descendants, depth first, that the predicate accepts; empty when there is none.
std::shared_ptr<AudioItem> FindAudioItem(
    const std::shared_ptr<AudioItem>& node, const std::function<bool(const std::shared_ptr<AudioItem>&)>& predicate);

/// One sound library as a picker shows it: the categories of the used, the recent and all sounds, the last with the
/// library's folders. A navigation path is a category's label and then folder names, joined by "/".
class AudioItemTree {
public:
    using ItemPtr = std::shared_ptr<AudioItem>;
    using Items = Zorlin::List<ItemPtr>;

    explicit AudioItemTree(Zorlin::Path libraryFolder);

    const ItemPtr& GetAllCategory() const { return m_all; }

    /// Sorts the sounds into new folders. Those from outside the library lie directly in the category.
    void SetLibraryItems(const Items& items);
    void SetUsedItems(Items items) { m_used->Children = std::move(items); }
    void SetRecentItems(Items items) { m_recent->Children = std::move(items); }

    /// The root for an empty path, the deepest folder that exists for a path into the library, and empty for a path
    /// that starts with no category.
    ItemPtr FindFolderItem(const Zorlin::String& path) const;
    /// The navigation path that shows the entries of a category or folder, or a sound among its neighbours.
    Zorlin::String GetNavigationPath(const AudioItem& item) const;

private:
    bool isBelowLibrary(const Zorlin::Path& folder) const;
    ItemPtr getFolder(const Zorlin::Path& folder, std::map<Zorlin::Path, ItemPtr>& known) const;

    Zorlin::Path m_libraryFolder;
    ItemPtr m_root;
    ItemPtr m_used;
    ItemPtr m_recent;
    ItemPtr m_all;
};

}
