/*
 * Sorts a flat list of sounds into nested folders that follow their file paths, and translates
 * between nodes and navigation paths. SetLibraryItems builds new folders under a category node
 * that stays the same. FindFolderItem walks down a navigation path by name, and GetNavigationPath
 * yields the path with which it reaches a given node.
 */
#include "QuillonLib/Views/SoundLibrary/AudioItemTree.h"

#include "QuillonLib/Sounds/AudioItemCategory.h"
#include "QuillonLib/Sounds/AudioItemFolder.h"

namespace Quillon {

using namespace Zorlin;

namespace {

std::shared_ptr<AudioItem> findContainer(const AudioItem& parent, StringRef name)
{
    const auto found = std::ranges::find_if(
        parent.Children, [&](const auto& child) { return child->IsContainer() && child->GetName() == name; });
    return found == parent.Children.end() ? nullptr : *found;
}

}

std::shared_ptr<AudioItem> FindAudioItem(
    const std::shared_ptr<AudioItem>& node, const std::function<bool(const std::shared_ptr<AudioItem>&)>& predicate)
{
    if (!node || predicate(node))
        return node;
    for (const auto& child : node->Children) {
        if (auto found = FindAudioItem(child, predicate))
            return found;
    }
    return nullptr;
}

AudioItemTree::AudioItemTree(Path libraryFolder)
    : m_libraryFolder(std::move(libraryFolder))
    , m_root(std::make_shared<AudioItemCategory>(""))
    , m_used(std::make_shared<AudioItemCategory>("使用中の音声"))
    , m_recent(std::make_shared<AudioItemCategory>("最近使用した音声"))
    , m_all(std::make_shared<AudioItemCategory>("すべて"))
{
    m_root->Children = {m_used, m_recent, m_all};
}

void AudioItemTree::SetLibraryItems(const Items& items)
{
    m_all->Children.clear();
    std::map<Path, ItemPtr> known;
    for (const auto& item : items)
        getFolder(item->GetExpandedPath().GetParent(), known)->Children.Add(item);
}

// The added slash keeps out neighbours that share a prefix: for the library /lib, /lib/a is below
// it, while /lib2/a and /lib itself are not.
bool AudioItemTree::isBelowLibrary(const Path& folder) const
{
    return folder.ToString().starts_with(m_libraryFolder.ToString() + "/");
}

// Climbs towards the library, creates the missing folders on the way and ends at m_all. For
// /lib/a/b it makes b, then a, and puts a into m_all and b into a. `known` gives sounds of one
// folder the same node. The reference into it stays valid through the recursion, because std::map
// does not move its elements on insertion.
AudioItemTree::ItemPtr AudioItemTree::getFolder(const Path& folder, std::map<Path, ItemPtr>& known) const
{
    if (!isBelowLibrary(folder))
        return m_all;
    ItemPtr& node = known[folder];
    if (!node) {
        node = std::make_shared<AudioItemFolder>(folder.ToString());
        getFolder(folder.GetParent(), known)->Children.Add(node);
    }
    return node;
}

AudioItemTree::ItemPtr AudioItemTree::FindFolderItem(const String& path) const
{
    const List<String> segments = path.Split("/");
    if (segments.front().IsEmpty())
        return m_root;

    ItemPtr node = findContainer(*m_root, segments.front());
    for (int index = 1; node && index < segments.Count(); ++index) {
        const ItemPtr child = findContainer(*node, segments[index]);
        if (!child)
            break;
        node = child;
    }
    return node;
}

// Leads to a sound through the category of all sounds, even when it is also a used or recent one:
// with the library /lib, /lib/a/b.wav gives すべて/a.
String AudioItemTree::GetNavigationPath(const AudioItem& item) const
{
    if (dynamic_cast<const AudioItemCategory*>(&item))
        return item.GetName();
    const Path folder = item.IsContainer() ? item.GetExpandedPath() : item.GetExpandedPath().GetParent();
    return m_all->GetName() + "/" + (isBelowLibrary(folder) ? m_libraryFolder.GetRelativePath(folder) : String());
}

}
