/*
 * Ties videos and other pictures to the deck they were made of, through a small JSON record of
 * digest, path and time. A maker calls ForgetPictureDeck first and RecordPictureDeck last, so that
 * work broken off midway leaves a record that matches no project. FindPreviewVideo tests its
 * candidates with isCurrentVideo, which relies on ArePicturesOfDeck. Folders named by digest are
 * marked through UseDeckFolder before the removal functions prune the rest.
 */
#include "QuillonLib/Editor/Preview/PictureDeck.h"

#include "Ostrel/Utility/FileTime.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Threads/ThreadPool.h"

#include <filesystem>

namespace Quillon {

using namespace Zorlin;
using Property::Value;

namespace {

/// Each deck's preview videos in the project's data folder, in a folder named by its digest.
constexpr StringRef PreviewFolderName = "Previews";

String getPreviewVideoName(const QlnProject& project)
{
    return project.GetPptFilePath().GetFileName() + ".mp4";
}

/// A deck's folder counts only once its record says that the video in it was recorded whole.
bool isCurrentVideo(const Path& video, const QlnProject& project, bool needsRecord)
{
    // ArePicturesOfDeck accepts a missing record, so a video in a deck's folder needs this
    // separate test, or one broken off before its record was written could pass.
    const Path record = GetPreviewVideoDeckRecord(video);
    return FileSystem::IsRegularFile(video) && FileSystem::IsRegularFile(GetPreviewVideoLog(video))
        && (!needsRecord || FileSystem::IsRegularFile(record)) && ArePicturesOfDeck(record, project);
}

bool isOfDeck(const Value& record, const QlnProject& project)
{
    const String digest = record.GetString("Digest", "");
    // Without this, a record that names no deck would equal a project whose own digest is empty.
    if (digest.empty())
        return false;
    // An equal digest is enough, even if the presentation file has since been moved, changed or
    // deleted.
    if (digest == project.PptSlideFileDigest)
        return true;
    // Otherwise path and time must both match: a record of time 500 stops counting once the file
    // is saved at 600.
    const Path file = project.GetPptFilePath();
    return record.GetString("Path", "") == file.ToString() && FileSystem::IsRegularFile(file)
        && record.GetInt("Time", 0) == Ostrel::GetFileLastWriteTime(file);
}

/// Of a project's data folder, which this creates nothing in.
void removeUnusedDeckFolders(const Path& dataFolder)
{
    for (const StringRef name : {QlnProject::SlideImageFolderName, PreviewFolderName})
        FolderUse::RemoveUnusedFolders(dataFolder / name, KeptUnusedDeckFolders, IsDeckDigest);
}

}

void ForgetPictureDeck(const Path& record)
{
    FileSystem::WriteAtomically(record, Value().ToJsonString());
}

void RecordPictureDeck(const Path& record, const Path& deck, std::int64_t deckTime, StringRef digest)
{
    // The time is the caller's, not read from the file here, so the record can name the state the
    // pictures came from even if the deck has been saved since.
    const Value deckRecord = Value::CreateObject({{"Digest", digest}, {"Path", deck.ToString()}, {"Time", deckTime}});
    FileSystem::WriteAtomically(record, deckRecord.ToJsonString());
}

bool ArePicturesOfDeck(const Path& record, const QlnProject& project)
{
    if (!FileSystem::IsFile(record))
        return true;
    try {
        return isOfDeck(Value::ParseJson(FileSystem::ReadAllBytes(record, FileSystem::MaxSettingsFileBytes)), project);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return false;
    }
}

bool IsDeckDigest(StringRef text)
{
    // Separators, dots and upper-case letters all fail, so a text that passes can be joined to a
    // path as one plain folder name.
    constexpr std::size_t DigestLength = 64;
    return text.size() == DigestLength
        && std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

Path GetPreviewVideoDeckRecord(const Path& video)
{
    return video.ToString() + ".deck.json";
}

Path GetPreviewVideoLog(const Path& video)
{
    return video.ToString() + ".log";
}

Path GetPreviewVideoPathOfDeck(const QlnProject& project, StringRef digest)
{
    // Tested before the path is built, because the folder is created under this name.
    if (!IsDeckDigest(digest))
        ZORLIN_THROW(InvalidArgumentException(String::Format("not the digest of a deck: {}", digest)));
    const Path folder = project.GetProjectDataDir() / PreviewFolderName / digest;
    FileSystem::CreateDirectories(folder);
    return folder / getPreviewVideoName(project);
}

std::optional<Path> FindPreviewVideo(const QlnProject& project)
{
    const Path base = project.GetProjectDataDir() / PreviewFolderName;
    const String name = getPreviewVideoName(project);
    if (IsDeckDigest(project.PptSlideFileDigest)) {
        Path own = base / project.PptSlideFileDigest / name;
        if (isCurrentVideo(own, project, /*needsRecord=*/true))
            return own;
    }
    // Of the presentation file as it is, when the project's slides were read from another time of it.
    if (FileSystem::IsDirectory(base)) {
        // The digest differs in these folders, so a match comes from the record's path and time in
        // isOfDeck.
        for (const Path& folder : FileSystem::GetDirectories(base)) {
            if (Path video = folder / name; IsDeckDigest(folder.GetFileName()) && isCurrentVideo(video, project, true))
                return video;
        }
    }
    // The older place may lack a record, but one that is there must still match.
    Path earlier = project.GetPreviewVideoPath();
    return isCurrentVideo(earlier, project, /*needsRecord=*/false) ? std::optional(std::move(earlier)) : std::nullopt;
}

bool HasAnyPreviewVideo(const QlnProject& project)
{
    const Path base = project.GetProjectDataDir() / PreviewFolderName;
    const String name = getPreviewVideoName(project);
    const auto holdsVideo = [&](const Path& folder) { return FileSystem::IsRegularFile(folder / name); };
    // Record, log and folder name are not looked at, so this can be true while FindPreviewVideo
    // finds nothing.
    return FileSystem::IsFile(project.GetPreviewVideoPath())
        || (FileSystem::IsDirectory(base) && std::ranges::any_of(FileSystem::GetDirectories(base), holdsVideo));
}

std::optional<FolderUse> UseDeckFolder(const std::optional<Path>& folder)
{
    if (!folder || !IsDeckDigest(folder->GetFileName()))
        return std::nullopt;
    return FolderUse::TryTake(*folder);
}

void StartRemovingUnusedDeckFolders(const QlnProject& project)
{
    // The task holds a copy of the path, not the project, which may be gone by the time it runs.
    ThreadPool::Spawn([dataFolder = project.GetProjectDataDir()] { removeUnusedDeckFolders(dataFolder); });
}

void RemoveUnusedDeckFoldersOfAllProjects(const Path& projectDataFolder)
{
    // The first exception ends the whole pass, leaving the remaining projects' folders as they
    // are.
    try {
        if (!FileSystem::IsDirectory(projectDataFolder))
            return;
        for (const Path& dataFolder : FileSystem::GetDirectories(projectDataFolder)) {
            // A link leads out of the data folder, to what may be no project's.
            std::error_code unknown;
            // A folder is also skipped when the link test itself fails.
            if (!std::filesystem::is_symlink(dataFolder.c_str(), unknown) && !unknown)
                removeUnusedDeckFolders(dataFolder);
        }
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

}
