#include "Pettrin/Tasks/UserData.h"

#include "Pettrin/Tasks/Attempt.h"
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/InstalledResourceFiles.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/PathMutex.h"
#include "ZorlinCore/Files/StagedInstall.h"
#include "ZorlinCore/Property/Value.h"

#include <filesystem>

namespace Quillon::Setup {

using namespace Zorlin;
using Property::Value;

namespace {

/// Adds the entry unless its file lies outside the folder.
void addBelow(const Path& folder, InstalledEntry entry, List<InstalledEntry>& entries)
{
    if (const auto resolved = ResolveBelow(folder, entry.File)) {
        entry.File = *resolved;
        entries.Add(std::move(entry));
    }
}

/// In a settings folder that exists.
void addSettings(const Path& folder, List<InstalledEntry>& entries)
{
    const Path record = GetInstalledResourcesFilePath();
    for (const Path& file : {GetSettingFilePath(), GetKeySettingFilePath(), GetDockLayoutFilePath(),
             GetCustomVideoTemplateFilePath(), GetRecentItemFilePath(), record}) {
        addBelow(folder, {.File = file, .IsUserData = true, .IsNeededForRetry = file == record}, entries);
        // The program that saved the file left the lock that its saves take beside it; the program has ended.
        addBelow(folder, {.File = PathMutex::GetLockFile(file)}, entries);
    }
}

/// Adds an entry like `pattern` for each file in the folder that pattern.File names. No link is followed.
void addFolder(const InstalledEntry& pattern, bool recursive, List<InstalledEntry>& entries)
{
    const Path& folder = pattern.File;
    if (std::filesystem::is_symlink(folder.c_str()) || !FileSystem::IsDirectory(folder))
        return;
    for (const Path& file : FileSystem::GetFiles(folder, recursive))
        addBelow(folder, {file, pattern.Message, pattern.IsUserData}, entries);
}

void addDownloadedContent(List<InstalledEntry>& entries)
{
    const Path record = GetInstalledResourcesFilePath();
    if (!FileSystem::IsFile(record))
        return;
    const Value files = Value::ParseJson(FileSystem::ReadAllBytes(record, FileSystem::MaxSettingsFileBytes));
    for (const Value& file : files.AsArray()) {
        if (file.IsString() && Path(file.AsString()).IsAbsolute())
            addBelow(GetDocumentsFolder(), {.File = file.AsString(), .IsUserData = true}, entries);
    }
}

}

List<InstalledEntry> CollectUserData()
{
    // What is missing holds nothing to remove, and is not made.
    const UserDataFolders folders = FindUserDataFolders();
    const bool hasSettings = FileSystem::IsDirectory(folders.Settings);
    List<InstalledEntry> entries;
    Attempt([&] {
        if (hasSettings)
            addSettings(folders.Settings, entries);
        addFolder({.File = folders.Settings / "logs", .Message = "ログの削除", .IsUserData = true}, false, entries);
        // The marks of projects that the ended programs had open, where a program has opened one.
        if (const Path marks = folders.Settings / OpenProjectsFolderName; FileSystem::IsDirectory(marks))
            addFolder({.File = marks}, false, entries);
        addFolder({.File = folders.ProjectData, .Message = "プロジェクトのキャッシュデータの削除", .IsUserData = true},
            true, entries);
        addFolder({.File = folders.Working, .Message = "Workingデータの削除"}, true, entries);
    });
    if (hasSettings)
        Attempt([&] { addDownloadedContent(entries); });
    return entries;
}

void RecoverContentInstalls(bool keepsSettings, const EntryLock* libraryLock)
{
    Attempt([&] {
        if (!keepsSettings) {
            // The keys go with the settings.
            RecoverInterruptedContentInstalls(nullptr, libraryLock);
            return;
        }
        RecoverInterruptedContentInstallsIntoSettingsFile(libraryLock);
    });
}

ContentLibraryLock::ContentLibraryLock()
{
    try {
        m_lock = StagedInstall::LockRoot(GetDocumentsFolder());
    } catch (const StagedInstallRefusedException& refusal) {
        ThrowForTheUser(refusal);
    }
}

}
