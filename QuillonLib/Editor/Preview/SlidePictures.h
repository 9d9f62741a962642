#pragma once

#include "QuillonLib/Editor/Preview/LatestJobThread.h"
#include "ZorlinCore/Files/FolderUse.h"
#include "ZorlinCore/Graphics/Size.h"

#include <deque>
#include <optional>

namespace Ostrel {
class VideoFileReader;
}

namespace Zorlin {
class Bitmap32;
}

namespace Quillon {

class ProjectEditor;
class QlnProject;

/// Supplies the picture of the current slide at the preview time: a frame of the preview video or, without one, the
/// slide's image. All of its state belongs to the GUI thread; a thread of its own only decodes, and gives each finished
/// bitmap away.
class SlidePictures {
public:
    using Picture = std::shared_ptr<const Zorlin::Bitmap32>;

    explicit SlidePictures(ProjectEditor& editor);

    void OpenPptVideoAndLogFile();
    /// Forgets the video and the loaded images, also those that are on their way.
    void Drop();
    void StartUpdateSlideThumbnailes();
    /// Marks the folders of the deck's pictures in use, and removes those of other decks that no program uses, but
    /// the few used last.
    void RemoveUnusedDeckFolders();

    /// Seconds within the current slide.
    void SetSlideTime(double time);
    void RequestPicture();

    std::optional<Zorlin::SizeI> GetVideoSize() const;
    Zorlin::SizeI GetLastSlideImageSize() const { return m_lastSlideImageSize; }
    const Picture& GetLastPicture() const { return m_lastPicture; }

private:
    struct CachedImage {
        std::int64_t SlideNumber;
        Picture Image;
    };

    bool openCurrentVideo(QlnProject& project);
    /// Marks the folders that the pictures come from as in use, so that no other program removes them.
    void useDeckFolders(const QlnProject& project);
    double getVideoTime() const;
    void requestSlideImage(std::int64_t slideNumber);
    void receiveSlideImage(std::int64_t slideNumber, const Picture& image);
    Picture findCachedImage(std::int64_t slideNumber) const;
    /// Runs `draw` on the thread, then `receive` on the GUI thread; after a failure with an empty picture.
    void decode(std::function<Picture()> draw, std::function<void(const Picture&)> receive);
    void show(const Picture& picture, double videoTime);

    ProjectEditor& m_editor;
    std::shared_ptr<Ostrel::VideoFileReader> m_video;
    std::deque<CachedImage> m_images; ///< Oldest first.
    int m_dropCount = 0;
    double m_slideTime = 0;
    double m_requestedVideoTime = 0;
    std::optional<std::int64_t> m_requestedSlideNumber;
    Picture m_lastPicture;
    Zorlin::SizeI m_lastSlideImageSize;
    std::optional<Zorlin::FolderUse> m_imagesInUse;
    std::optional<Zorlin::FolderUse> m_videoInUse;
    LatestJobThread m_thread;
};

}
