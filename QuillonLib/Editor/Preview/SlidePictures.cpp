#include "QuillonLib/Editor/Preview/SlidePictures.h"

#include "Ostrel/Video/VideoFileReader.h"
#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Editor/Preview/PictureDeck.h"
#include "QuillonLib/Editor/Preview/SlideImages.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Editor/ThreadHandoff.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Graphics/Bitmap32.h"
#include "ZorlinCore/Threads/GuiThread.h"

namespace Quillon {

using namespace Zorlin;

SlidePictures::SlidePictures(ProjectEditor& editor)
    : m_editor(editor)
{
}

void SlidePictures::OpenPptVideoAndLogFile()
{
    const ProjectPtr project = m_editor.GetProject();
    if (!project)
        return ZORLIN_WARNING("project is empty");
    try {
        if (!openCurrentVideo(*project))
            Drop();
        else if (project->Slides.IsEmpty())
            return;
        m_editor.UpdateSlideTimes();
        RequestPicture();
        StartUpdateSlideThumbnailes();
        m_editor.PreviewVideoUpdated.Fire(project);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        m_editor.GetMessages().AddError(exception.what());
        // A recording that was killed leaves a damaged video, which is no reason to show no pictures at all.
        RequestPicture();
        StartUpdateSlideThumbnailes();
    }
}

// A project that has come from elsewhere may count a video as current that is not here, and a copy of the project may
// have recorded it of another deck. Without its log a video is of no use either: every slide would show the first
// frame.
bool SlidePictures::openCurrentVideo(QlnProject& project)
{
    if (!project.PptFile || !project.IsEditoVideoFileLatest())
        return false;
    const auto found = FindPreviewVideo(project);
    if (!found)
        return false;
    auto video = Ostrel::VideoFileReader::Create(*found);
    auto inUse = UseDeckFolder(found->GetParent());
    Drop();
    m_video = std::move(video);
    m_videoInUse = std::move(inUse);
    project.LoadPreviewVideoLog(GetPreviewVideoLog(*found), m_editor.GetMessages());
    return true;
}

void SlidePictures::Drop()
{
    m_video.reset();
    m_videoInUse.reset();
    m_images.clear();
    m_requestedSlideNumber.reset();
    ++m_dropCount;
}

void SlidePictures::StartUpdateSlideThumbnailes()
{
    const ProjectPtr& project = m_editor.GetProject();
    if (!project)
        return ZORLIN_WARNING("project is empty");
    useDeckFolders(*project);
    // Without its images, as after a recording in a project whose data folder was lost, the video stands in for them.
    if (m_video
        && (EditorHost::Get().GetPreferences().GetIsSlideListImageUsePreviewVideo() || IsMissingSlideImages(*project)))
        StartThumbnailsFromVideo(*project, VideoFrameSource::FromReader(m_video));
    else
        StartThumbnailsFromImages(*project);
}

void SlidePictures::RemoveUnusedDeckFolders()
{
    const ProjectPtr& project = m_editor.GetProject();
    if (!project)
        return;
    try {
        useDeckFolders(*project);
        StartRemovingUnusedDeckFolders(*project);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

void SlidePictures::useDeckFolders(const QlnProject& project)
{
    // The new use first: one folder that both name stays marked throughout.
    auto images = UseDeckFolder(FindSlideImageDir(project));
    m_imagesInUse = std::move(images);
}

std::optional<SizeI> SlidePictures::GetVideoSize() const
{
    return m_video ? std::optional(SizeI{m_video->GetWidth(), m_video->GetHeight()}) : std::nullopt;
}

double SlidePictures::getVideoTime() const
{
    const SlidePtr slide = m_editor.CurrentSlide();
    return slide ? slide->GetVideoTime(m_slideTime) : 0;
}

void SlidePictures::SetSlideTime(double time)
{
    m_slideTime = time;
    const bool isNewVideoTime = getVideoTime() != m_requestedVideoTime;
    if (isNewVideoTime || !m_video)
        RequestPicture();
    if (isNewVideoTime)
        m_editor.PreviewVideoTimeChanged.Fire();
}

void SlidePictures::RequestPicture()
{
    const SlidePtr slide = m_editor.CurrentSlide();
    if (!slide)
        return;
    const double time = m_requestedVideoTime = getVideoTime();
    if (!m_video)
        return requestSlideImage(GetSlideNumber(*slide));

    const auto readFrame = [video = m_video, time] {
        auto frame = std::make_shared<Bitmap32>();
        Ostrel::VideoFileReader::FrameInfo info;
        video->GetFrame(*frame, time, info);
        return frame;
    };
    decode(readFrame, [this, time](const Picture& frame) { show(frame ? frame : m_lastPicture, time); });
}

void SlidePictures::requestSlideImage(std::int64_t slideNumber)
{
    if (std::exchange(m_requestedSlideNumber, slideNumber) == slideNumber)
        return;
    const auto load = [cached = findCachedImage(slideNumber), slideNumber,
                          folder = FindSlideImageDir(*m_editor.GetProject())]() -> Picture {
        if (cached)
            return cached;
        const auto image = std::make_shared<Bitmap32>();
        LoadSlideImage(folder, slideNumber, *image);
        return image;
    };
    decode(load, std::bind_front(&SlidePictures::receiveSlideImage, this, slideNumber));
}

SlidePictures::Picture SlidePictures::findCachedImage(std::int64_t slideNumber) const
{
    const auto cached = std::ranges::find(m_images, slideNumber, &CachedImage::SlideNumber);
    return cached == m_images.end() ? nullptr : cached->Image;
}

void SlidePictures::receiveSlideImage(std::int64_t slideNumber, const Picture& image)
{
    if (image && !findCachedImage(slideNumber)) {
        m_images.push_back({slideNumber, image});
        if (std::ssize(m_images) > MaxFullSizeImages)
            m_images.pop_front();
    }
    // A slide whose image could not be loaded stays requested: every frame of a preview asks again, and each failure
    // is logged. It is looked for anew when the slide is shown again after another, or when the pictures are dropped.
    if (slideNumber != m_requestedSlideNumber || !image)
        return;
    m_lastSlideImageSize = image->GetSize();
    show(image, m_requestedVideoTime);
}

void SlidePictures::decode(std::function<Picture()> draw, std::function<void(const Picture&)> receive)
{
    const auto deliver = WhileAlive(m_editor, [this, receive, dropCount = m_dropCount](const Picture& picture) {
        if (dropCount == m_dropCount)
            receive(picture);
    });
    m_thread.Submit([draw, deliver](std::stop_token) {
        Picture picture;
        try {
            picture = draw();
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
        }
        GuiThread::Post(std::bind_front(deliver, std::move(picture)));
    });
}

void SlidePictures::show(const Picture& picture, double videoTime)
{
    if (!picture)
        return;
    m_lastPicture = picture;
    m_editor.PreviewFrameUpdated.Fire(*picture, videoTime);
}

}
