// The application's sound libraries and favourites.

#include "QuillonLib/App/QuillonApplication.h"

#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Sounds/AudioItem.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Threads/GuiThread.h"
#include "ZorlinCore/Threads/ThreadPool.h"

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
        if (const Value* keys = favorites.FindMember(FavoritesMember)) {
            FavoriteSeItems.clear();
            for (const Value& key : keys->AsArray())
                FavoriteSeItems.Add(key.AsString());
        }
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

void QuillonApplication::SaveFavoriteSeItems(const List<String>& keys)
{
    FavoriteSeItems = keys;
    try {
        const Value favorites = Value::CreateObject({{FavoritesMember, FavoriteSeItems}});
        m_preferences.RequireWritable(GetFavoriteFilePath());
        FileSystem::WriteAtomically(GetFavoriteFilePath(), favorites.ToTomlString());
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

}
