// The application's sound libraries and favourites.

#include "QuillonLib/App/QuillonApplication.h"

#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Sounds/AudioItem.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Threads/GuiThread.h"
#include "ZorlinCore/Threads/ThreadPool.h"

#include <utility>

namespace Quillon {

using namespace Zorlin;
using Property::Value;

namespace {

constexpr const char* FavoritesMember = "se";

bool isAudioFile(const Path& file)
{
    static const List<String> extensions = {"wav", "mp3", "acc", "m4a", "3gp", "mp4"};
    return extensions.Contains(file.GetExtension());
}

AudioItemList listAudioItems(const Path& folder, StringRef alias)
{
    AudioItemList items;
    for (const Path& file : FileSystem::GetFiles(folder, true)) {
        if (!isAudioFile(file))
            continue;
        const String key = alias + file.ToString().substr(folder.ToString().size());
        items.Add(std::make_shared<AudioItem>(key, file.GetFileName()));
    }
    return items;
}

/// The keys of a list of favourites as stored; an element that is no text names nothing.
List<String> readFavoriteKeys(const Value& favorites)
{
    List<String> keys;
    if (const Value* stored = favorites.FindMember(FavoritesMember); stored && stored->IsArray()) {
        for (const Value& key : stored->AsArray()) {
            if (key.IsString())
                keys.Add(key.AsString());
        }
    }
    return keys;
}

/// The stored list with this program's change from `before` to `after` made in it: what it took out goes, and what it
/// put in comes at the end, in its order. What another program changed meanwhile stays so.
List<String> mergeFavorites(List<String> stored, const List<String>& before, const List<String>& after)
{
    for (const String& key : before) {
        if (!after.Contains(key))
            stored.Remove(key);
    }
    for (const String& key : after) {
        if (!before.Contains(key) && !stored.Contains(key))
            stored.Add(key);
    }
    return stored;
}

void loadAudioFiles(
    const Path& folder, String alias, EditorHost::ItemsCallback onItems, EditorHost::DoneCallback onDone)
{
    ThreadPool::Spawn([folder, alias, onItems = std::move(onItems), onDone = std::move(onDone)]() mutable {
        if (FileSystem::IsDirectory(folder))
            GuiThread::Post(std::bind_front(std::move(onItems), listAudioItems(folder, alias)));
        GuiThread::Post(std::move(onDone));
    });
}

}

void QuillonApplication::LoadSeLibrary(ItemsCallback onItems, DoneCallback onDone)
{
    loadAudioFiles(GetSeLibraryFolder(), SeLibraryAlias, std::move(onItems), std::move(onDone));
}

void QuillonApplication::LoadBgmLibrary(ItemsCallback onItems, DoneCallback onDone)
{
    loadAudioFiles(GetBgmLibraryFolder(), BgmLibraryAlias, std::move(onItems), std::move(onDone));
}

void QuillonApplication::LoadFavoriteSeItemPaths()
{
    try {
        const Path file = GetFavoriteFilePath();
        if (!FileSystem::IsFile(file))
            return;
        const Value favorites = Value::ParseToml(FileSystem::ReadAllBytes(file, FileSystem::MaxSettingsFileBytes));
        // What is not a key is passed over, as a save does, and the keys after it stay.
        if (favorites.FindMember(FavoritesMember))
            FavoriteSeItems = readFavoriteKeys(favorites);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

void QuillonApplication::SaveFavoriteSeItems(const List<String>& keys)
{
    // Other programs add and remove theirs in the same file: only this change is made in it.
    const List<String> before = std::exchange(FavoriteSeItems, keys);
    try {
        const Path file = GetFavoriteFilePath();
        m_preferences.RequireWritable(file);
        ChangeSharedSettingsFile(file, [&](const std::optional<Value>& current) {
            FavoriteSeItems = current ? mergeFavorites(readFavoriteKeys(*current), before, keys) : keys;
            return Value::CreateObject({{FavoritesMember, FavoriteSeItems}});
        });
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

}
