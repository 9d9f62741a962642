#pragma once

// The images of the slides that the import has left in the project's data folder.

#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Model/VideoFrameSource.h"

namespace Quillon {

/// So many images of full size take about 100 MB.
inline constexpr int MaxFullSizeImages = 64;

/// The number under which the slide's image is filed; 0 without a snapshot.
std::int64_t GetSlideNumber(const QlnSlide& slide);

/// True when a slide of the presentation has no image.
bool IsMissingSlideImages(const QlnProject& project);

/// Loads the image premultiplied, unless the bitmap holds that file already. Any thread may call it.
/// Throws Zorlin::InvalidOperationException when there is no such image.
void LoadSlideImage(const Zorlin::Path& folder, std::int64_t slideNumber, Zorlin::Bitmap32& bitmap);

/// Each renews the thumbnails on the thread pool, one slide after the other.
/// The images of a project with more than MaxFullSizeImages slides are halved.
void StartThumbnailsFromImages(const QlnProject& project);
void StartThumbnailsFromVideo(const QlnProject& project, std::shared_ptr<VideoFrameSource> video);

}
