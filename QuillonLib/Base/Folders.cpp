#include "QuillonLib/Base/Folders.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"

namespace Quillon {

using namespace Zorlin;

namespace {

Path ensureFolder(const Path& folder)
{
    FileSystem::CreateDirectories(folder);
    return folder;
}

Path ensurePrivateFolder(const Path& parent)
{
    Path folder = ensureFolder(parent) / ProductFolderName;
    FileSystem::CreatePrivateDirectory(folder);
    return folder;
}

Path getPrivateTemporaryFolder()
{
    try {
        return ensurePrivateFolder(FileSystem::GetTemporaryDirectory());
    } catch (const FileSystemException& exception) {
        // The temporary folder is shared, so another user may have taken the name.
        ZORLIN_LOG_EXCEPTION(exception);
        return ensurePrivateFolder(FileSystem::GetCacheDirectory());
    }
}

Path findUserSettingsFolder()
{
    return FileSystem::GetLocalAppDataDirectory() / ProductFolderName;
}

Path findProjectDataFolder()
{
    return GetDocumentsFolder() / "ProjectData";
}

constexpr StringRef WorkingFolderName = "Working";

}

Path GetUserSettingsFolder()
{
    return ensureFolder(findUserSettingsFolder());
}

Path GetSettingFilePath()
{
    return GetUserSettingsFolder() / "setting.toml";
}

Path GetRecentItemFilePath()
{
    return GetUserSettingsFolder() / "recent_item.toml";
}

Path GetRecentProjectFilePath()
{
    return GetUserSettingsFolder() / "recent_project.toml";
}

Path GetFavoriteFilePath()
{
    return GetUserSettingsFolder() / "fav.toml";
}

Path GetKeySettingFilePath()
{
    return GetUserSettingsFolder() / "key_setting.toml";
}

Path GetDockLayoutFilePath()
{
    return GetUserSettingsFolder() / "doc_status.toml";
}

Path GetCustomVideoTemplateFilePath()
{
    return GetUserSettingsFolder() / "custom_video_template.toml";
}

Path GetOpenProjectsFolder()
{
    return GetUserSettingsFolder() / OpenProjectsFolderName;
}

Path GetInstalledResourcesFilePath()
{
    return GetUserSettingsFolder() / "installed_resouces.json";
}

Path GetDocumentsFolder()
{
    return FileSystem::GetUserDirectory(FileSystem::UserDirectory::Documents) / ProductFolderName;
}

Path GetSeLibraryFolder()
{
    return GetDocumentsFolder() / "SE";
}

Path GetBgmLibraryFolder()
{
    return GetDocumentsFolder() / "BGM";
}

Path GetProjectDataFolder()
{
    return ensureFolder(findProjectDataFolder());
}

Path GetWorkingFolder()
{
    return ensureFolder(getPrivateTemporaryFolder() / WorkingFolderName);
}

UserDataFolders FindUserDataFolders()
{
    const Path temporary = FileSystem::GetTemporaryDirectory() / ProductFolderName / WorkingFolderName;
    const Path cache = FileSystem::GetCacheDirectory() / ProductFolderName / WorkingFolderName;
    return {.Settings = findUserSettingsFolder(),
        .ProjectData = findProjectDataFolder(),
        .Working = !FileSystem::IsDirectory(temporary) && FileSystem::IsDirectory(cache) ? cache : temporary};
}

void RemoveUnfinishedWorkingCopies()
{
    const Path folder = GetWorkingFolder();
    FileSystem::RemoveUnfinishedReplacements(folder);
    // Each copy of a deck, whole or not, lies in a temporary folder of its own.
    FileSystem::RemoveTemporaryLeftovers(folder);
}

Path GetAppSettingsFolder()
{
    return FileSystem::GetExecutableDirectory() / "settings";
}

Path GetGuideFolder()
{
    return FileSystem::GetExecutableDirectory() / "guide";
}

String ExpandPathMacros(StringRef text)
{
    static constexpr std::pair<StringRef, Path (*)()> aliases[] = {
        {SeLibraryAlias, GetSeLibraryFolder},
        {BgmLibraryAlias, GetBgmLibraryFolder},
        {ProjectDataAlias, GetProjectDataFolder},
    };

    String expanded = text;
    for (const auto& [alias, getFolder] : aliases) {
        if (expanded.Contains(alias))
            expanded = expanded.Replace(alias, getFolder().ToString());
    }
    return expanded;
}

}
