#pragma once

// Reading the presentation file, for the import, the synchronisation and the preview recording.

#include "QuillonLib/Model/QlnProject.h"
#include "ZorlinCore/Graphics/Size.h"

#include <functional>
#include <optional>

namespace Zorlin {
class ProgressInfo;
}

namespace Quillon {

namespace PptObjects {
class PptPresensation;
}

using Snapshot = std::shared_ptr<PptObjects::PptPresensation>;

/// The pixels of the slide images and of the preview video, for slides of that size in points.
/// Whatever a file claims, it is a size that can be drawn.
Zorlin::SizeI GetPictureSize(float slideWidth, float slideHeight);

/// As QlnProject::PptSlideFileDigest keeps it. Throws Zorlin::IOException for a file that cannot be read, and for one
/// that is not a regular file, such as a device that never ends. `checkpoint`, when given, is called before each
/// mebibyte, and what it throws, as for a cancellation, ends the digest.
Zorlin::String DigestPresentationFile(const Zorlin::Path& file, const std::function<void()>& checkpoint = {});
/// Tells `progress` that the deck is being opened, naming LibreOffice for a file of the older format, which it
/// converts.
void TellOpening(Zorlin::ProgressInfo& progress, const Zorlin::Path& file);
/// Whether the show of the deck plays sounds of its slides' own that it can play; none when it cannot be read, which is
/// logged, or when `checkpoint` has thrown meanwhile, as it may while LibreOffice converts a ".ppt".
std::optional<bool> TryReadPlaysSoundsOfItsOwn(const Zorlin::Path& file, const std::function<void()>& checkpoint = {});

/// Throws EmptySlideException for a presentation without slides.
Snapshot ReadSnapshot(const Zorlin::Path& file);

/// The same, and draws the slides, through a copy of the file, so that the presentation program may have it open, into
/// the project's folder for the deck's bytes (GetSlideImageDirOfDeck). Only this one gives the snapshot its FileDigest.
/// The images are drawn aside first. A cancel is seen within a second at every step, the copy, the conversion of a
/// ".ppt", the copy that is drawn, the drawing and the digest, and each step tells `progress` what it does;
/// CanceledException with `canceledText` then leaves those images that were there and nothing of the work, and so does
/// an exception from `check`, which sees what was read before any image is replaced.
Snapshot ReadSnapshotAndRenewImages(const Zorlin::Path& file, const QlnProject& project, Zorlin::ProgressInfo& progress,
    Zorlin::StringRef canceledText, const std::function<void(const Snapshot&)>& check = {});

/// A new project with a slide for each of the presentation's, still without script blocks. Slide images that cannot
/// be drawn do not end the import; `imageFailure` then says why. A cancel ends it within a second at every step, as for
/// ReadSnapshotAndRenewImages, and leaves nothing of the new project.
std::shared_ptr<QlnProject> ImportPresentation(const Zorlin::Path& file,
    const std::shared_ptr<Zorlin::NotifyReceiver>& receiver, Zorlin::ProgressInfo& progress,
    Zorlin::String& imageFailure);

/// A slide that belongs to the project, but is not among its Slides yet.
std::shared_ptr<QlnSlide> CreateSlide(
    const std::shared_ptr<QlnProject>& project, std::shared_ptr<PptObjects::PptSlide> snapshot);

/// Replaces the slide's blocks by those that the settings make of its snapshot. A failure goes to `messages`.
void CreateInitialBlocks(QlnSlide& slide, const QlnImportSetting& setting, Zorlin::MessageList& messages);
/// The same for each of the slides of the presentation `file`. First throws DeckScriptTooLongException, with no slide
/// changed, when the blocks of one would hold more script than a slide may, or those of all more than a project may.
void CreateInitialBlocks(const QlnSlideList& slides, const QlnImportSetting& setting, const Zorlin::Path& file,
    Zorlin::MessageList& messages);
/// For the GUI thread, before a synchronisation takes what it has read of `file`: throws DeckScriptTooLongException
/// when the settings would give one of its slides more script than a slide may hold, or when its new slides' script
/// and that which the project's slides keep would be more than a project may hold.
void RequireScriptsThatFit(
    const std::shared_ptr<QlnProject>& project, const Snapshot& snapshot, const Zorlin::Path& file);

/// Runs the work. What it throws is added to `messages`, logged under the operation's name and passed on.
void RecordFailure(Zorlin::StringRef operation, Zorlin::MessageList& messages, const std::function<void()>& work);

}
