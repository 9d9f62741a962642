/*
 * Turns a presentation file into a snapshot of its slides, a digest of its bytes and a set of
 * slide images, and builds projects and first script blocks from these. The import and the
 * synchronisation follow one path: open the deck, take the snapshot, draw into a temporary folder,
 * then fill the image folder that the digest selects. A checkpoint made from the progress object
 * runs through the long steps and throws once the user has cancelled. Model objects are created on
 * the GUI thread, while the reading stays with the caller's. Script sizes are checked before any
 * slide takes its blocks.
 */
#include "QuillonLib/Editor/PresentationFile.h"

#include "Ostrel/Presentation/PowerPointManager.h"
#include "Ostrel/Presentation/PowerPointPresentation.h"
#include "Ostrel/Utility/Sha256.h"
#include "QuillonLib/Base/FileNotFoundException.h"
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Capture/ShowSounds.h"
#include "QuillonLib/Editor/EditorExceptions.h"
#include "QuillonLib/Editor/EditorHost.h"
#include "QuillonLib/Editor/Preview/SlideImages.h"
#include "QuillonLib/Editor/SlideMatching.h"
#include "QuillonLib/Editor/ThreadHandoff.h"
#include "QuillonLib/Editor/WorkingCopy.h"
#include "QuillonLib/Model/PptObjects/PptPresensation.h"
#include "QuillonLib/Model/QlnDocument.h"
#include "ZorlinCore/Diagnostics/MessageList.h"
#include "ZorlinCore/Files/FileStream.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/TemporaryDirectory.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinCore/Threads/ProgressInfo.h"

#include <filesystem>

namespace Quillon {

using namespace Zorlin;
using Ostrel::PowerPointPresentation;

namespace {

// What each step of reading a deck tells the user, naming the program that does the work. Sprevik itself does those
// that name none.
constexpr StringRef CopyingText = "プレゼンテーションファイルをコピーしています";
constexpr StringRef ReadingText = "プレゼンテーションファイルを読み込んでいます";
constexpr StringRef ConvertingText = "LibreOffice で .ppt ファイルを変換しています";
constexpr StringRef DigestingText = "プレゼンテーションファイルを確認しています";
constexpr StringRef DrawingCopyText = "描画用のプレゼンテーションファイルを作成しています";
constexpr StringRef DrawingText = "LibreOffice でスライドの画像を作成しています";
constexpr StringRef AddingText = "スライドを追加しています";

using Checkpoint = std::function<void()>;

// The returned function holds `progress` by reference, so it must not outlive it; the text is
// copied and may go away.
Checkpoint makeCheckpoint(const ProgressInfo& progress, StringRef canceledText)
{
    return [&progress, canceledText = String(canceledText)] {
        if (progress.IsCanceled())
            ZORLIN_THROW(CanceledException(canceledText));
    };
}

// Refusing an empty deck here spares the callers the case: PresentationSync::Merge, for one, takes
// the first slide of what was read.
std::shared_ptr<PowerPointPresentation> OpenWithSlides(const Path& file, const Checkpoint& checkpoint = {})
{
    FileSystem::RequireRegularFile(file);
    auto presentation
        = Ostrel::PowerPointManager::Create()->Open(file, /*withWindow=*/false, /*readOnly=*/true, checkpoint);
    if (presentation->GetSlideCount() == 0)
        ZORLIN_THROW(EmptySlideException(QM_SyncPPT_ERR_EmptySlide));
    return presentation;
}

// Leaves FileDigest unset. The two readers that also draw images fill it in, since they need it to
// find the deck's image folder.
Snapshot TakeSnapshot(const PowerPointPresentation& presentation)
{
    Snapshot snapshot = PptObjects::DeserializePresentation(presentation.ToValue());
    if (!snapshot)
        ZORLIN_THROW(InvalidOperationException("failed to create PptPresentation"));
    // As the recording judges it: a sound that the show cannot play holds no click back, nor counts in the estimate.
    snapshot->PlaysSoundsOfItsOwn = ShowSounds::CanPlayAnyOf(presentation);
    return snapshot;
}

// The copy that LibreOffice draws is written first, which for a deck of large media takes a while of its own.
void ExportImages(PowerPointPresentation& presentation, const Snapshot& snapshot, const Path& folder,
    ProgressInfo& progress, const Checkpoint& checkpoint)
{
    const SizeI size = GetPictureSize(snapshot->SlideWidth, snapshot->SlideHeight);
    // Two messages cover this one call: the first stands while the copy is written, and the
    // callback replaces it when the drawing begins.
    progress.SetMessage(DrawingCopyText);
    presentation.ExportSlideImages(
        folder, size.width, size.height, checkpoint, [&progress] { progress.SetMessage(DrawingText); });
}

// The images are drawn aside, and go to the deck's folder only once all are there.
void moveImages(const Path& drawn, const Path& deckFolder)
{
    // The files are copied, not moved, so the drawn ones stay behind for the caller's
    // TemporaryDirectory to take away.
    for (const Path& image : FileSystem::GetFiles(drawn))
        FileSystem::CopyFile(image, deckFolder / image.GetFileName());
}

// A project can do without its images, so their loss does not end an import; a cancel does.
Snapshot ReadForImport(const Path& file, const QlnProject& project, ProgressInfo& progress, String& imageFailure)
{
    // Reads the file itself, not a working copy as ReadSnapshotAndRenewImages does, which is why
    // RecordSlideImageDeck gets the same path twice below.
    const Checkpoint checkpoint = makeCheckpoint(progress, "ImportPPTFile");
    TellOpening(progress, file);
    const auto presentation = OpenWithSlides(file, checkpoint);
    Snapshot snapshot = TakeSnapshot(*presentation);
    progress.SetMessage(DigestingText);
    // Needed before the images are stored, as their folder is looked up by this digest. It stands
    // outside the try block: a deck that cannot be digested ends the import, unlike one that
    // cannot be drawn.
    snapshot->FileDigest = DigestPresentationFile(file, checkpoint);
    try {
        const TemporaryDirectory drawn("slides", GetWorkingFolder());
        ExportImages(*presentation, snapshot, drawn.GetPath(), progress, checkpoint);
        // The last chance to cancel before the deck's folder is touched.
        checkpoint();
        // `folder` refers into `use`, so `use` has to stay a named local until the record is
        // written.
        const FolderUse use = GetSlideImageDirOfDeck(project, snapshot->FileDigest);
        const Path& folder = use.GetPath();
        // The old record goes before the first image is copied and the new one comes after the
        // last, so a copy that fails halfway never gets recorded as complete.
        ForgetSlideImageDeck(folder);
        moveImages(drawn.GetPath(), folder);
        RecordSlideImageDeck(folder, file, file, snapshot->FileDigest);
    } catch (const CanceledException&) {
        // This handler stands ahead of the general one so that a cancel leaves the function
        // instead of ending up in `imageFailure`.
        throw;
    } catch (const std::exception& exception) {
        Logger::LogException(exception, "ImportPPTFile", __FILE__, __LINE__);
        imageFailure = exception.what();
    }
    return snapshot;
}

// A new model object takes its defaults from the preferences, which the GUI thread may be changing.
void CreateOnGuiThread(const ProgressInfo& progress, const std::function<void()>& create)
{
    // A cancel that has already come is thrown here, before any work is handed to the GUI thread.
    if (progress.IsCanceled())
        ZORLIN_THROW(CanceledException("ImportPPTFile"));
    CallOnGuiThread(progress, create);
}

// Each slide adds an equal share of the progress: with 4 slides, 0.25 each, up to 1 in all. With
// no slides the loop does not run, so nothing is divided by zero.
void AddSlides(const std::shared_ptr<QlnProject>& project, const Snapshot& snapshot, ProgressInfo& progress)
{
    const int count = snapshot->Slides.Count();
    for (int i = 0; i < count; ++i) {
        progress.SetMessage(String::Format("{} {}/{}", AddingText, i + 1, count));
        project->Slides.Add(CreateSlide(project, snapshot->Slides[i]));
        progress.AddProgress(1.0 / count);
    }
}

// An empty optional means that the blocks could not be made and the reason is in `messages`; a
// list without blocks is a valid result. Assigning the blocks is left to takeInitialBlocks, so
// that sizes can be checked in between.
std::optional<QlnScriptList> makeInitialBlocks(QlnSlide& slide, const QlnImportSetting& setting, MessageList& messages)
{
    try {
        return slide.CreateScriptBlocks(setting);
    } catch (const std::exception& exception) {
        messages.AddError(exception.what());
        return std::nullopt;
    }
}

// A slide with more script would make a project file that no longer opens.
void requireScriptThatFits(const QlnScriptList& blocks, const QlnSlide& slide, const Path& file)
{
    // Script of exactly the limit still passes. The exception carries the slide's number in the
    // deck, or 0 for a slide that has no snapshot.
    if (GetScriptBytes(blocks) > MaxSlideScriptBytes)
        ZORLIN_THROW(DeckScriptTooLongException(
            file.GetFileName(), slide.PptSlide ? static_cast<int>(slide.PptSlide->SlideNumber) : 0));
}

// Slides with more script together would make a project file that no longer opens.
void requireProjectScriptThatFits(std::size_t bytes, const Path& file)
{
    if (bytes > MaxProjectScriptBytes)
        ZORLIN_THROW(DeckScriptTooLongException(file.GetFileName()));
}

// The click warnings go into a local list and are dropped here; only an exception reaches
// `messages`. The blocks are assigned before the check, so they stay even when the check throws.
void takeInitialBlocks(QlnSlide& slide, QlnScriptList blocks, MessageList& messages)
{
    try {
        slide.Scripts = std::move(blocks);
        List<SlideWarning> warnings;
        slide.CheckClickCount(warnings);
    } catch (const std::exception& exception) {
        messages.AddError(exception.what());
    }
}

}

// Only a file of the older format goes through LibreOffice to be read.
void TellOpening(ProgressInfo& progress, const Path& file)
{
    progress.SetMessage(Ostrel::IsPresentationPackage(file) ? ReadingText : ConvertingText);
}

// Hashes the file in pieces of at most 1 MiB, so memory use does not grow with the deck: a file of
// 2.5 MiB takes reads of 1, 1 and 0.5 MiB. The checkpoint runs before each read. An empty file
// skips the loop and gets the digest of no bytes.
String DigestPresentationFile(const Path& file, const std::function<void()>& checkpoint)
{
    constexpr std::size_t ChunkBytes = 1 << 20;
    FileStream stream(file, FileMode::Read);
    FileSystem::RequireRegularFile(stream, file);
    std::vector<char> chunk(ChunkBytes);
    Ostrel::Sha256 digest;
    // The bytes that the file had when it was opened: one that grows meanwhile is not followed.
    for (std::uint64_t left = stream.GetLength(); left > 0;) {
        if (checkpoint)
            checkpoint();
        const std::uint64_t read = stream.Read(chunk.data(), std::min<std::uint64_t>(chunk.size(), left));
        // A file that has been cut short meanwhile yields no more bytes; without this exit `left`
        // would never reach zero.
        if (read == 0)
            break;
        digest.Add({chunk.data(), static_cast<std::size_t>(read)});
        left -= read;
    }
    String text;
    // Two lower-case digits for each byte, with a leading zero where needed (10 becomes "0a"), so
    // the 32 bytes of a SHA-256 digest always give 64 characters.
    for (const std::uint8_t byte : digest.Finish())
        text += String::Format("{:02x}", byte);
    return text;
}

// The height is fixed and the width follows the slide's shape: 720 by 540 gives 640 by 480, and
// 960 by 540 gives 853 by 480, the fraction being cut off.
SizeI GetPictureSize(float slideWidth, float slideHeight)
{
    constexpr int height = 480;
    constexpr float defaultAspect = 1920.0f / 1080.0f;
    constexpr float widestAspect = 56; // The side of a valid slide is between 1 and 56 inches.
    const float aspect = slideWidth / slideHeight;
    // The comparison is false for zero, negative and NaN ratios alike, so these get the default
    // shape. A height of 0 under a positive width gives infinity, which is clamped to 56 and so to
    // 26880 pixels. At the other end the width is 8 pixels, never 0.
    const float drawable = aspect > 0 ? std::clamp(aspect, 1 / widestAspect, widestAspect) : defaultAspect;
    return {static_cast<int>(drawable * height), height};
}

Snapshot ReadSnapshot(const Path& file)
{
    return TakeSnapshot(*OpenWithSlides(file));
}

// Does not go through OpenWithSlides, so a deck without slides is not refused for that. The one
// handler takes a cancel like any other failure: callers who must tell them apart have to ask
// their progress object.
std::optional<bool> TryReadPlaysSoundsOfItsOwn(const Path& file, const Checkpoint& checkpoint)
{
    try {
        // As the recording judges it: a sound that the show cannot play holds no click back.
        const auto presentation
            = Ostrel::PowerPointManager::Create()->Open(file, /*withWindow=*/false, /*readOnly=*/true, checkpoint);
        return ShowSounds::CanPlayAnyOf(*presentation);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return std::nullopt;
    }
}

Snapshot ReadSnapshotAndRenewImages(const Path& file, const QlnProject& project, ProgressInfo& progress,
    StringRef canceledText, const std::function<void(const Snapshot&)>& check)
{
    const Checkpoint checkpoint = makeCheckpoint(progress, canceledText);
    // Locals are destroyed in reverse order: the presentation is released first, then the working
    // copy that it was opened from, and this folder last.
    const TemporaryDirectory drawn("slides", GetWorkingFolder());
    progress.SetMessage(CopyingText);
    const WorkingCopy working(file, checkpoint);
    const Path& copy = working.GetPath();
    TellOpening(progress, copy);
    const auto presentation = OpenWithSlides(copy, checkpoint);
    Snapshot snapshot = TakeSnapshot(*presentation);
    ExportImages(*presentation, snapshot, drawn.GetPath(), progress, checkpoint);
    progress.SetMessage(DigestingText);
    // Taken from the copy, so the digest belongs to the very bytes that were read and drawn, even
    // if the user saves the original meanwhile.
    snapshot->FileDigest = DigestPresentationFile(copy, checkpoint);
    // No checkpoint follows this one. Once `check` has returned, the replacement of the images
    // runs through without looking for a cancel.
    checkpoint();
    if (check)
        check(snapshot);

    const FolderUse use = GetSlideImageDirOfDeck(project, snapshot->FileDigest);
    const Path& deckFolder = use.GetPath();
    ForgetSlideImageDeck(deckFolder);
    moveImages(drawn.GetPath(), deckFolder);
    RecordSlideImageDeck(deckFolder, file, copy, snapshot->FileDigest);
    return snapshot;
}

std::shared_ptr<QlnProject> ImportPresentation(
    const Path& file, const std::shared_ptr<NotifyReceiver>& receiver, ProgressInfo& progress, String& imageFailure)
{
    progress.SetMessage(ReadingText);
    std::shared_ptr<QlnProject> project;
    // `project` is used on the very next line, so the hand-over has to have finished by the time
    // this returns.
    CreateOnGuiThread(progress, [&] { project = std::make_shared<QlnProject>(receiver); });
    project->ProjectInfo->AppName = EditorHost::Get().GetAppName();
    project->ProjectInfo->Version = EditorHost::Get().GetPackedVersion();
    // A missing file gets its own exception; the next check then refuses what exists but is not a
    // regular file.
    if (!FileSystem::IsFile(file))
        ZORLIN_THROW(FileNotFoundException(file.ToString()));
    FileSystem::RequireRegularFile(file);
    project->PptFile = std::make_shared<PathInfo>(FileSystem::GetAbsolutePath(file).ToString());
    progress.SetProgress(0);
    // The folder is the new project's alone, and of no use once its import has failed or been cancelled.
    ScopeGuard removeData([&project] {
        // This runs while the scope is being left, perhaps because of another exception, and one
        // escaping from here could end the program. The error code keeps file system errors from
        // throwing, and the handler takes what finding the folder may throw.
        try {
            std::error_code ignored;
            std::filesystem::remove_all(project->GetProjectDataDir().c_str(), ignored);
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
        }
    });

    const Snapshot snapshot = ReadForImport(file, *project, progress, imageFailure);
    project->SlideWidth = snapshot->SlideWidth;
    project->SlideHeight = snapshot->SlideHeight;
    project->PptSlideLastWriteTime = snapshot->LastWriteTime;
    project->PptSlideFileDigest = snapshot->FileDigest;
    project->PlaysSoundsOfItsOwn = snapshot->PlaysSoundsOfItsOwn;
    CreateOnGuiThread(progress, [&] { AddSlides(project, snapshot, progress); });
    progress.SetProgress(1);
    // Only now is the project complete. Whatever was thrown before this, a cancel during the
    // slides included, has the folder removed.
    removeData.Dismiss();
    return project;
}

// The slide shares the snapshot object and does not copy it, so later changes to that object show
// through the slide.
std::shared_ptr<QlnSlide> CreateSlide(
    const std::shared_ptr<QlnProject>& project, std::shared_ptr<PptObjects::PptSlide> snapshot)
{
    auto slide = QlnSlide::Create(project->GetNotifyReceiver());
    slide->Owner = project;
    slide->PptSlide = std::move(snapshot);
    return slide;
}

// Does not check sizes: a synchronisation has RequireScriptsThatFit do that before Merge calls
// this. If the blocks cannot be made, the slide keeps those it had.
void CreateInitialBlocks(QlnSlide& slide, const QlnImportSetting& setting, MessageList& messages)
{
    if (auto blocks = makeInitialBlocks(slide, setting, messages))
        takeInitialBlocks(slide, std::move(*blocks), messages);
}

void CreateInitialBlocks(
    const QlnSlideList& slides, const QlnImportSetting& setting, const Path& file, MessageList& messages)
{
    // Works in two passes: all blocks are made and measured first, and only then handed out, so an
    // exception over the size finds every slide with its old script.
    List<std::optional<QlnScriptList>> made;
    std::size_t total = 0;
    for (const auto& slide : slides) {
        made.Add(makeInitialBlocks(*slide, setting, messages));
        if (made.back())
            requireScriptThatFits(*made.back(), *slide, file);
        // A slide whose blocks could not be made keeps its present script, so that is what counts.
        // With 300 new bytes for one slide and 200 kept by another, the total is 500.
        total += GetScriptBytes(made.back() ? *made.back() : slide->Scripts);
    }
    requireProjectScriptThatFits(total, file);
    for (int index = 0; index < slides.Count(); ++index) {
        if (made[index])
            takeInitialBlocks(*slides[index], std::move(*made[index]), messages);
    }
}

void RequireScriptsThatFit(const std::shared_ptr<QlnProject>& project, const Snapshot& snapshot, const Path& file)
{
    MessageList ignored; // A slide whose blocks cannot be made gets none, which fit.
    const auto matches = MatchSlides(*project, snapshot->Slides);
    std::size_t total = 0;
    for (int index = 0; index < snapshot->Slides.Count(); ++index) {
        // A throwaway slide, never added to the project, so trying out the blocks leaves the
        // project's own slides as they are.
        const auto slide = CreateSlide(project, snapshot->Slides[index]);
        const auto blocks = makeInitialBlocks(*slide, *project->ImportSetting, ignored);
        if (blocks)
            requireScriptThatFits(*blocks, *slide, file);
        // A slide that the project has keeps its script; a new one gets its blocks.
        if (matches[index])
            total += GetScriptBytes(*project->Slides[*matches[index]]);
        else if (blocks)
            total += GetScriptBytes(*blocks);
    }
    requireProjectScriptThatFits(total, file);
}

// The bare `throw` passes the same exception on, so callers can still tell a CanceledException
// from other failures.
void RecordFailure(StringRef operation, MessageList& messages, const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& exception) {
        messages.AddError(exception.what());
        Logger::LogException(exception, operation, __FILE__, __LINE__);
        throw;
    } catch (...) {
        ZORLIN_THROW(UnknownException(QM_ERR_Unknwon));
    }
}

}
