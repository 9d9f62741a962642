/*
 * Finds the folder whose images belong to the project's deck, picks a slide's file in it by
 * number, and loads that file into a bitmap. Thumbnails take the same path on the thread pool, and
 * each finished one is posted to the GUI thread, where its slide receives it. Whoever draws new
 * images takes the deck's folder, forgets its record, draws, and records the deck last; without
 * that record the lookup passes over a deck's folder.
 */
#include "QuillonLib/Editor/Preview/SlideImages.h"

#include "Ostrel/Utility/FileTime.h"
#include "QuillonLib/Editor/Preview/PictureDeck.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileStream.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Graphics/Bitmap32.h"
#include "ZorlinCore/Graphics/BitmapLoader.h"
#include "ZorlinCore/Threads/GuiThread.h"
#include "ZorlinCore/Threads/ThreadPool.h"

namespace Quillon {

using namespace Zorlin;

namespace {

// The two names under which the presentation program files the images, in the order in which they are looked for.
constexpr std::array<StringRef, 2> ImageNames{"スライド{}.png", "Slide{}.png"};

/// Beside the images, of which no name is like it.
constexpr StringRef DeckRecordName = "deck.json";

/// A deck's folder counts only once its record says that it was drawn whole.
bool IsDeckFolderOf(const Path& folder, const QlnProject& project)
{
    const Path record = folder / DeckRecordName;
    return FileSystem::IsRegularFile(record) && ArePicturesOfDeck(record, project);
}

std::optional<Path> LookForSlideImage(const Path& folder, std::int64_t slideNumber)
{
    for (const StringRef name : ImageNames) {
        Path file = folder / String::Format(name, slideNumber);
        if (FileSystem::IsRegularFile(file))
            return file;
    }
    return std::nullopt;
}

Path FindSlideImage(const Path& folder, std::int64_t slideNumber)
{
    if (auto file = LookForSlideImage(folder, slideNumber))
        return std::move(*file);
    // Both names were tried by now; the message gives only the last of them.
    const Path last = folder / String::Format(ImageNames.back(), slideNumber);
    ZORLIN_THROW(InvalidOperationException(String::Format("file not found: {}", last)));
}

Ptr<Bitmap32> LoadThumbnail(const std::optional<Path>& folder, std::int64_t slideNumber, bool halve)
{
    const auto image = MakePtr<Bitmap32>();
    LoadSlideImage(folder, slideNumber, *image);
    return halve ? image->CreateHalfSize() : image;
}

void PostThumbnail(std::weak_ptr<QlnSlide> slide, Ptr<Bitmap32> thumbnail)
{
    // The count of a Ptr is not atomic, so the only one there is travels in a box.
    GuiThread::Post([slide = std::move(slide), box = std::make_shared<Ptr<Bitmap32>>(std::move(thumbnail))] {
        // A slide that is gone by now lets the bitmap go with the box. The closure is const, but
        // what the box points to may still be moved from.
        if (const auto target = slide.lock())
            target->SetThumbnail(std::move(*box));
    });
}

}

std::int64_t GetSlideNumber(const QlnSlide& slide)
{
    return slide.PptSlide ? slide.PptSlide->SlideNumber : 0;
}

bool IsMissingSlideImages(const QlnProject& project)
{
    const auto folder = FindSlideImageDir(project);
    // Without a folder, a single slide with a snapshot is enough for true. Slides without a
    // snapshot do not count, so a project that has no others misses nothing.
    return std::ranges::any_of(project.Slides, [&](const std::shared_ptr<QlnSlide>& slide) {
        return slide->PptSlide && (!folder || !LookForSlideImage(*folder, slide->PptSlide->SlideNumber));
    });
}

void ForgetSlideImageDeck(const Path& folder)
{
    ForgetPictureDeck(folder / DeckRecordName);
}

void RecordSlideImageDeck(const Path& folder, const Path& deck, const Path& drawn, StringRef digest)
{
    // The time is that of `drawn`: when this is a copy, a deck saved in the meantime cannot lend
    // its newer time to the older images.
    RecordPictureDeck(folder / DeckRecordName, deck, Ostrel::GetFileLastWriteTime(drawn), digest);
}

FolderUse GetSlideImageDirOfDeck(const QlnProject& project, StringRef digest)
{
    // The digest becomes a folder name, and FindSlideImageDir looks only into folders whose names
    // pass this same test.
    if (!IsDeckDigest(digest))
        ZORLIN_THROW(InvalidArgumentException(String::Format("not the digest of a deck: {}", digest)));
    return FolderUse::Take(project.GetSlideImageDir() / digest);
}

std::optional<Path> FindSlideImageDir(const QlnProject& project)
{
    Path base = project.GetSlideImageDir();
    // The folder named after the project's own digest is tried first, which spares the search
    // through the others.
    if (IsDeckDigest(project.PptSlideFileDigest)) {
        Path own = base / project.PptSlideFileDigest;
        if (IsDeckFolderOf(own, project))
            return own;
    }
    // Of the presentation file as it is, when the project's slides were read from another time of it.
    for (Path& folder : FileSystem::GetDirectories(base)) {
        if (IsDeckDigest(folder.GetFileName()) && IsDeckFolderOf(folder, project))
            return std::move(folder);
    }
    // The project's own folder comes last. Here the record's file is not required first, as it is
    // for a deck's folder.
    return ArePicturesOfDeck(base / DeckRecordName, project) ? std::optional(std::move(base)) : std::nullopt;
}

std::optional<std::int64_t> CountSlideImages(const QlnProject& project)
{
    const auto folder = FindSlideImageDir(project);
    std::int64_t count = 0;
    // Counts from 1 up to the first gap: with images 1, 2 and 4 the answer is 2.
    while (folder && LookForSlideImage(*folder, count + 1))
        ++count;
    return count > 0 ? std::optional(count) : std::nullopt;
}

void LoadSlideImage(const std::optional<Path>& folder, std::int64_t slideNumber, Bitmap32& bitmap)
{
    if (!folder)
        ZORLIN_THROW(InvalidOperationException("the slide images are of another presentation"));
    LoadSlideImage(*folder, slideNumber, bitmap);
}

void LoadSlideImage(const Path& folder, std::int64_t slideNumber, Bitmap32& bitmap)
{
    const Path file = FindSlideImage(folder, slideNumber);
    // Only the path is compared, so a file drawn anew under the same name needs a fresh bitmap.
    // Returning here also keeps pixels from being premultiplied twice, which would darken the
    // translucent ones.
    if (bitmap.GetName() == file.ToString())
        return;
    FileStream stream(file, FileMode::Read);
    // The name was checked before the file was opened; this checks what was in fact opened.
    FileSystem::RequireRegularFile(stream, file);
    if (const auto loader = BitmapLoader::Create(stream)) {
        loader->Load(stream, bitmap);
        bitmap.PremultiplyAlpha();
    }
    // Named last, so that after a load that throws the comparison above does not take the bitmap
    // for this file's.
    bitmap.SetName(file.ToString());
}

void StartThumbnailsFromImages(const QlnProject& project)
{
    // Numbers and folder are gathered before the job starts, so the pool's thread never reads the
    // project. The weak pointers let slides go while the job runs.
    std::vector<std::pair<std::weak_ptr<QlnSlide>, std::int64_t>> slides;
    for (const auto& slide : project.Slides)
        slides.emplace_back(slide, GetSlideNumber(*slide));

    ThreadPool::Spawn([slides = std::move(slides), folder = FindSlideImageDir(project)] {
        for (const auto& [slide, number] : slides) {
            // Caught for each slide, so that one missing or damaged image does not cost the others
            // their thumbnails.
            try {
                // Only spares needless loading; whether the slide still exists is decided on the
                // GUI thread. With 64 slides the images stay whole, with 65 they are halved.
                if (!slide.expired())
                    PostThumbnail(slide, LoadThumbnail(folder, number, std::ssize(slides) > MaxFullSizeImages));
            } catch (const std::exception& exception) {
                ZORLIN_LOG_EXCEPTION(exception);
            }
        }
    });
}

void StartThumbnailsFromVideo(const QlnProject& project, std::shared_ptr<VideoFrameSource> video)
{
    std::vector<std::pair<std::shared_ptr<QlnSlide>, std::optional<double>>> slides;
    for (const auto& slide : project.Slides)
        slides.emplace_back(slide, slide->GetThumbnailTime());

    // Mutable, because the list of slides is moved on into the closing post, which then holds the
    // job's references to them.
    ThreadPool::Spawn([slides = std::move(slides), video = std::move(video)]() mutable {
        for (const auto& [slide, time] : slides)
            slide->UpdateThumbnails(video, time);
        // A slide that has left its project meanwhile must end on the GUI thread, which counts its thumbnail's owners.
        GuiThread::Post([slides = std::move(slides)] {});
    });
}

}
