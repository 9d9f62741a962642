#pragma once

// The images of the slides that the import has left in the project's data folder.

#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Model/VideoFrameSource.h"
#include "ZorlinCore/Files/FolderUse.h"

namespace Quillon {

/// So many images of full size take about 100 MB.
inline constexpr int MaxFullSizeImages = 64;

/// The number under which the slide's image is filed; 0 without a snapshot.
std::int64_t GetSlideNumber(const QlnSlide& slide);

/// True when a slide of the presentation has no image, or the images are of another deck.
bool IsMissingSlideImages(const QlnProject& project);

/// The folder into which the slide images of the deck bytes of that digest (as PresentationFile gives it) are drawn,
/// below the project's. Copies of a project share its identifier, and so its data folder: each deck that they are of
/// has a folder of its own there, so that a copy that draws another deck's images leaves those of the others. Creates
/// the folder, marked as in use for as long as the answer lives.
Zorlin::FolderUse GetSlideImageDirOfDeck(const QlnProject& project, Zorlin::StringRef digest);

/// For the drawing of slide images into `folder`, which then holds those of no known deck until RecordSlideImageDeck.
void ForgetSlideImageDeck(const Zorlin::Path& folder);
/// Records, beside the slide images just drawn into `folder`, the deck that they are of: the file's path, the time of
/// the bytes that were drawn (from the file or from a copy of it), and their digest as PresentationFile gives it.
void RecordSlideImageDeck(
    const Zorlin::Path& folder, const Zorlin::Path& deck, const Zorlin::Path& drawn, Zorlin::StringRef digest);

/// The project's folder of slide images, when they are of its deck: of the file that its slides were read from, or of
/// its presentation file as it is. Images that were drawn into the project's own folder before decks had folders of
/// their own count as the project's when no deck was recorded beside them.
std::optional<Zorlin::Path> FindSlideImageDir(const QlnProject& project);

/// The slides of the deck that FindSlideImageDir's images are of, each of which has its image; none without them.
std::optional<std::int64_t> CountSlideImages(const QlnProject& project);

/// Loads the image premultiplied, unless the bitmap holds that file already. Any thread may call it.
/// Throws Zorlin::InvalidOperationException when there is no such image.
void LoadSlideImage(const Zorlin::Path& folder, std::int64_t slideNumber, Zorlin::Bitmap32& bitmap);
/// The same from the folder that FindSlideImageDir gives, which is none for images of another deck.
void LoadSlideImage(const std::optional<Zorlin::Path>& folder, std::int64_t slideNumber, Zorlin::Bitmap32& bitmap);

/// Each renews the thumbnails on the thread pool, one slide after the other.
/// The images of a project with more than MaxFullSizeImages slides are halved.
void StartThumbnailsFromImages(const QlnProject& project);
void StartThumbnailsFromVideo(const QlnProject& project, std::shared_ptr<VideoFrameSource> video);

}
