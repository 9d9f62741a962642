#include "QuillonLib/App/Content/UserLibrary.h"

#include "QuillonLib/App/Content/ContentPackage.h"
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/InstalledResourceFiles.h"
#include "QuillonLib/Base/Preferences.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/MemoryStream.h"
#include "ZorlinCore/Files/PathMutex.h"
#include "ZorlinCore/Files/StagedInstall.h"
#include "ZorlinCore/Files/ZipReader.h"
#include "ZorlinCore/Text/Unicode.h"
#include "ZorlinCore/Threads/ProgressInfo.h"

#include <cerrno>
#include <filesystem>
#include <thread>

namespace Quillon::UserLibrary {

using namespace Zorlin;

namespace {

bool copyUnlessPresent(const Path& source, const Path& target)
{
    constexpr int Attempts = 5;
    constexpr std::chrono::milliseconds Pause(100);

    for (int attempt = 0; attempt < Attempts; ++attempt) {
        try {
            FileSystem::CreateDirectories(target.GetParent());
            if (!FileSystem::Exists(target))
                FileSystem::CopyFile(source, target);
            return true;
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
            std::this_thread::sleep_for(Pause);
        }
    }
    return false;
}

/// Far beyond any sound of a library, and well short of what a package that claims more than it holds could fill.
constexpr std::uint64_t MaxEntryBytes = std::uint64_t{1} << 30;
constexpr std::uint64_t MaxPackageBytes = std::uint64_t{4} << 30;
/// The key of a content set is a name, read into memory.
constexpr std::uint64_t MaxKeyBytes = 64 << 10;

/// The sizes are what the archive claims, and no entry is unpacked beyond its claim.
void requireRoom(const List<ZipEntry>& entries)
{
    std::uint64_t total = 0;
    for (const ZipEntry& entry : entries) {
        if (entry.size > MaxEntryBytes)
            ZORLIN_THROW(InvalidFormatException(String::Format("素材ファイルが大きすぎます ({})", entry.name)));
        total += entry.size;
    }
    if (total > MaxPackageBytes)
        ZORLIN_THROW(InvalidFormatException("素材パッケージの中身が大きすぎます"));

    Path existing = GetDocumentsFolder();
    while (!FileSystem::Exists(existing) && existing != existing.GetParent())
        existing = existing.GetParent();
    std::error_code error;
    const auto space = std::filesystem::space(existing.c_str(), error);
    if (!error && total > space.available)
        ZORLIN_THROW(IOException(
            "素材をインストールする空き容量が足りません。空き容量を増やしてから、もう一度お試しください。", ENOSPC));
}

/// A link in the library, made by whoever, would carry what is written elsewhere: to a folder outside, or over a file.
void requireNoLink(const Path& library, const String& name)
{
    Path path = library;
    for (const String& component : name.Split("/")) {
        path = path / component;
        if (std::filesystem::is_symlink(path.c_str()))
            ZORLIN_THROW(FileSystemException(String::Format("リンクを通しては書き込みません ({})", path)));
    }
}

bool staysInside(const String& name)
{
    const bool namesDrive = name.size() >= 2 && name[1] == ':';
    return !name.IsEmpty() && !name.starts_with('/') && !namesDrive && !name.Split("/").Contains("..");
}

/// Answers the entry's path in the library.
Path stageEntry(const ZipReader& zip, const ZipEntry& entry, StagedInstall& staged)
{
    // Archives that were made on Windows may use its separator.
    const String name = entry.name.Replace("\\", "/");
    if (!staysInside(name))
        ContentPackage::ThrowInvalidContents();

    Path target = GetDocumentsFolder() / name;
    requireNoLink(GetDocumentsFolder(), name);
    // An empty file is a file too.
    if (!entry.isFolder)
        staged.AddFile(target, [&](Stream& output) { zip.CopyEntry(entry, output); });
    else if (name.ends_with('/'))
        staged.AddFolder(GetDocumentsFolder() / StringRef(name).substr(0, name.size() - 1));
    else
        staged.AddFolder(target);
    return target;
}

constexpr StringRef FallbackContentKey = "quillon_sound_set";
/// The package's own key, unless the caller records a key of its own. Any other bytes than text would make the
/// settings file unreadable.
String chooseKey(StringRef givenKey, const std::optional<String>& ownKey)
{
    std::u16string ignored;
    const bool usesOwnKey = givenKey.IsEmpty() && ownKey && ConvertUtf8ToUtf16(*ownKey, ignored);
    return usesOwnKey ? *ownKey : String(FallbackContentKey);
}

}

void RecoverInterruptedInstalls(Preferences& preferences)
{
    try {
        RecoverInterruptedContentInstalls(&preferences);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

bool CopyShippedSounds()
{
    const Path source = FileSystem::GetExecutableDirectory() / "sound";
    const List<Path> files = FileSystem::GetFiles(source, true);
    bool haveAllArrived = !files.IsEmpty();
    for (const Path& file : files)
        haveAllArrived &= copyUnlessPresent(file, GetDocumentsFolder() / source.GetRelativePath(file));

    // The uninstaller leaves these sounds, but expects the record to exist. Written again under its lock, so that
    // what another program records meanwhile stays.
    try {
        const PathMutex recordLock(GetInstalledResourcesFilePath());
        std::set<String> installed;
        LoadInstalledResourceFiles(installed);
        SaveInstalledResourceFiles(installed);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
    return haveAllArrived;
}

namespace {

bool unpack(Stream& archive, ProgressInfo& progress, StringRef givenKey, Preferences& preferences)
{
    const ZipReader zip(archive);
    const List<ZipEntry> entries = zip.GetEntries();
    requireRoom(entries);

    StagedInstall staged(GetDocumentsFolder(), MakeInstalledContentRecorder(&preferences));
    std::optional<String> ownKey;
    std::set<String> unpacked;
    for (double count = 0; const ZipEntry& entry : entries) {
        if (progress.IsCanceled())
            return false;
        if (entry.name == ContentPackage::ContentKeyEntry && entry.size <= MaxKeyBytes)
            ownKey = zip.ReadEntry(entry)->GetView();
        else if (entry.name == ContentPackage::ContentKeyEntry)
            ContentPackage::ThrowInvalidContents();
        else
            unpacked.insert(stageEntry(zip, entry, staged).ToString());
        progress.SetProgress(++count / entries.Count());
    }
    if (progress.IsCanceled())
        return false;

    List<String> record(unpacked.begin(), unpacked.end());
    record.Add(InstalledKeyMark + chooseKey(givenKey, ownKey));
    // A download's own key stands with the install, so that a kill once it stands offers the item no more.
    if (!givenKey.IsEmpty())
        record.Add(InstalledKeyMark + givenKey);
    staged.Commit(record);
    progress.SetProgress(1);
    return true;
}

}

bool Unpack(Stream& archive, ProgressInfo& progress, StringRef givenKey, Preferences& preferences)
{
    try {
        return unpack(archive, progress, givenKey, preferences);
    } catch (const StagedInstallRefusedException& refusal) {
        ThrowForTheUser(refusal);
    }
}

}
