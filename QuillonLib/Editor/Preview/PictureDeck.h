#pragma once

// Which deck the pictures in a project's data folder were made of. A copy of a project keeps its identifier, and so
// its data folder: each copy may have drawn or recorded another deck's pictures there.

#include "QuillonLib/Model/QlnProject.h"
#include "ZorlinCore/Files/FolderUse.h"

namespace Quillon {

/// For pictures about to be made anew: until RecordPictureDeck, the record at that path names no deck.
void ForgetPictureDeck(const Zorlin::Path& record);
/// Records that the pictures just made are of the deck file at `deck`, of that time and digest (as PresentationFile
/// gives it).
void RecordPictureDeck(
    const Zorlin::Path& record, const Zorlin::Path& deck, std::int64_t deckTime, Zorlin::StringRef digest);

/// Whether the pictures are of the project's deck: of the file that its slides were read from, or of its presentation
/// file as it is. Pictures without a record were made before decks were recorded, and count as the project's. Never
/// throws: a record that cannot be read names no deck.
bool ArePicturesOfDeck(const Zorlin::Path& record, const QlnProject& project);

/// As PresentationFile gives it: SHA-256 in lower-case hexadecimal. Anything else that a project file holds names no
/// folder.
bool IsDeckDigest(Zorlin::StringRef text);

/// The record of the deck that a preview video was recorded of, beside the video.
Zorlin::Path GetPreviewVideoDeckRecord(const Zorlin::Path& video);
/// The log of a preview video's steps, beside the video.
Zorlin::Path GetPreviewVideoLog(const Zorlin::Path& video);

/// Where the preview video of the deck with that digest is kept: in a folder of that deck's own, so that copies of a
/// project keep theirs apart. Creates the folder. Throws Zorlin::InvalidArgumentException for what is no digest.
Zorlin::Path GetPreviewVideoPathOfDeck(const QlnProject& project, Zorlin::StringRef digest);
/// The project's preview video, with its log: of the deck that its slides were read from, or of its presentation file
/// as it is, or else one that was kept beside the data folder's others before each deck had its own (QlnProject::
/// GetPreviewVideoPath) and that no record gives to another deck. Nothing when there is none.
std::optional<Zorlin::Path> FindPreviewVideo(const QlnProject& project);
/// Marks the folder as in use, for as long as the answer lives, when it is a deck's own, as FindPreviewVideo's parent
/// and FindSlideImageDir give them; nothing for another, or when the folder has just gone.
std::optional<Zorlin::FolderUse> UseDeckFolder(const std::optional<Zorlin::Path>& folder);

/// Each of the folders of pictures in a project's data folder keeps the folders of so many decks that no program uses,
/// those used last, besides every one in use.
inline constexpr std::size_t KeptUnusedDeckFolders = 3;
/// Removes the other decks' folders of slide images and preview videos of the project's data folder, on the thread
/// pool. The caller marks what it uses first.
void StartRemovingUnusedDeckFolders(const QlnProject& project);
/// The same, at once, for the data folder of each project that `projectDataFolder` holds, whether that project is
/// open in a program, closed, or its file gone: a file that cannot be found may lie on a drive that is not mounted now,
/// so no project's data folder is removed whole. Creates nothing. For the start of the program, on a worker.
void RemoveUnusedDeckFoldersOfAllProjects(const Zorlin::Path& projectDataFolder);

/// Whether a preview video of a deck of the presentation file's name is kept, of whichever deck and time.
bool HasAnyPreviewVideo(const QlnProject& project);

}
