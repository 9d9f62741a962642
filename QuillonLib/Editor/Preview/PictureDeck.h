#pragma once

// Which deck the pictures in a project's data folder were made of. A copy of a project keeps its identifier, and so
// its data folder: each copy may have drawn or recorded another deck's pictures there.

#include "QuillonLib/Model/QlnProject.h"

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

/// The record of the deck that the project's preview video was recorded of, beside the video.
Zorlin::Path GetPreviewVideoDeckRecord(const QlnProject& project);

}
