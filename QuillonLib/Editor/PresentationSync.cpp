#include "QuillonLib/Editor/PresentationSync.h"

#include "Ostrel/Utility/FileTime.h"
#include "QuillonLib/Editor/EditorExceptions.h"
#include "QuillonLib/Editor/Preview/SlideImages.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Editor/SlideMatching.h"
#include "QuillonLib/Editor/ThreadHandoff.h"
#include "QuillonLib/Model/PptObjects/PptPresensation.h"
#include "QuillonLib/Model/QlnDocument.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Threads/GuiThread.h"
#include "ZorlinCore/Threads/ProgressInfo.h"

#include <filesystem>

namespace Quillon {

using namespace Zorlin;
using SlideSnapshot = std::shared_ptr<PptObjects::PptSlide>;

namespace {

/// Digested at opening, on the GUI thread, in about a tenth of a second from the system's cache (1.5 GB/s). The
/// digest of a longer file would hold the window up; it counts as changed, and the user is asked as for any change.
constexpr std::uint64_t MaxBytesDigestedAtOpening = 128 << 20;

// Built anew each time, because the import settings may have changed since the last synchronisation.
const String& RenewInitialText(const SlideSnapshot& slide, const QlnImportSetting& setting)
{
    try {
        slide->InitialScriptText = QlnSlide::CreateInitialScriptFromSlide(slide, setting);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
    return slide->InitialScriptText;
}

SlideChangeState Compare(const SlideSnapshot& before, const SlideSnapshot& now, const QlnImportSetting& setting)
{
    if (QlnSlide::GetClickCount(before) != QlnSlide::GetClickCount(now))
        return SlideChangeState::ClickCountChanged;
    const bool isSameText = RenewInitialText(before, setting) == RenewInitialText(now, setting);
    return isSameText ? SlideChangeState::Unchanged : SlideChangeState::TextChanged;
}

bool HoldsSlidesOf(const QlnProject& project, const PptObjects::PptPresensation& presentation)
{
    if (project.SlideWidth != presentation.SlideWidth || project.SlideHeight != presentation.SlideHeight
        || project.Slides.Count() != presentation.Slides.Count())
        return false;
    for (int index = 0; index < project.Slides.Count(); ++index) {
        const SlideSnapshot& held = project.Slides[index]->PptSlide;
        if (!held || held->ToValue() != presentation.Slides[index]->ToValue())
            return false;
    }
    return true;
}

}

PresentationSync::PresentationSync(ProjectEditor& editor)
    : m_editor(editor)
{
}

void PresentationSync::CheckSlideLastWriteTime()
{
    const ProjectPtr& project = m_editor.GetProject();
    if (!project)
        return;
    try {
        const Path file = project->GetPptFilePath();
        if (!FileSystem::IsRegularFile(file))
            return;
        const std::int64_t time = Ostrel::GetFileLastWriteTime(file);
        if (std::exchange(LastWriteTime, time) != time)
            m_editor.PptFileStateChanged.Fire();
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    } catch (...) {
        Logger::Error("failed: CheckSlideLastWriteTime");
    }
}

void PresentationSync::TakeTimeOfUnchangedFile()
{
    QlnProject& project = *m_editor.GetProject();
    if (!project.PptFile)
        return;
    try {
        const Path file = project.GetPptFilePath();
        // A device would be digested without end, and a pipe has no bytes to compare.
        if (!FileSystem::IsRegularFile(file))
            return;
        const std::int64_t time = Ostrel::GetFileLastWriteTime(file);
        if (time == project.PptSlideLastWriteTime)
            return;

        // A project of an earlier version holds no digest: RestoreSlideImages looks at its slides, on a worker.
        if (project.PptSlideFileDigest.empty() || std::filesystem::file_size(file.c_str()) > MaxBytesDigestedAtOpening
            || DigestPresentationFile(file) != project.PptSlideFileDigest)
            return;
        if (project.EditVideoPptSlideTime > 0 && project.EditVideoPptSlideTime == project.PptSlideLastWriteTime)
            project.EditVideoPptSlideTime = time;
        project.PptSlideLastWriteTime = time;
    } catch (const std::exception& exception) {
        // The file counts as changed, and the user is asked as for any change.
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

void PresentationSync::UpdatePPTFile(const Path& file)
{
    const ProjectPtr& project = m_editor.GetProject();
    if (!project || (project->PptFile && file == project->GetPptFilePath()))
        return;
    Snapshot snapshot;
    RecordFailure(__func__, m_editor.GetMessages(), [&] { snapshot = ReadSnapshot(file); });

    project->PptFile = std::make_shared<PathInfo>(FileSystem::GetAbsolutePath(file).ToString());
    project->SlideWidth = snapshot->SlideWidth;
    project->SlideHeight = snapshot->SlideHeight;
    project->PptSlideLastWriteTime = LastWriteTime = 0;
    project->PptSlideFileDigest.clear();
    m_editor.MarkModified();
}

void PresentationSync::ReloadPptSlide(ProgressInfo& progress)
{
    const ProjectPtr& project = m_editor.GetProject();
    if (!project)
        return;
    progress.SetMessage("プレゼンテーションファイルを読み込んでいます");
    Snapshot snapshot;
    // A cancelled or refused synchronisation leaves the images that fit the project's slides.
    RecordFailure(__func__, m_editor.GetMessages(), [&] {
        const Path file = project->GetPptFilePath();
        snapshot
            = ReadSnapshotAndRenewImages(file, *project, progress, QM_SyncPPT_ERR_Canceled, [&](const Snapshot& read) {
                  CallOnGuiThread(progress, [&] { RequireScriptsThatFit(project, read, file); });
              });
    });

    progress.SetMessage("プレゼンテーションの変更を検出しています");
    GuiThread::Post(WhileAlive(m_editor, [this, snapshot] {
        m_pendingPresentation = snapshot;
        markSlideChanges();
        m_editor.PptFileStateChanged.Fire();
    }));
}

void PresentationSync::RestoreSlideImages(ProgressInfo& progress)
{
    const ProjectPtr& project = m_editor.GetProject();
    if (!project)
        return;
    progress.SetMessage("スライドの画像を作成しています");
    RecordFailure(__func__, m_editor.GetMessages(), [&] {
        const Path file = project->GetPptFilePath();
        const std::int64_t time = Ostrel::GetFileLastWriteTime(file);
        const Snapshot read
            = ReadSnapshotAndRenewImages(file, *project, progress, "スライドの画像の作成が中止されました");
        CallOnGuiThread(progress, [&] {
            takeTimeOfSameSlides(*read, time);
            // The opening could not tell a number past the deck from that of a slide missing from the list without
            // the pictures; now it can, as it does when they are there.
            if (const auto deckSlides = CountSlideImages(*project))
                NumberSlidesWithinTheirDeck(*project, *deckSlides);
        });
    });
}

// Without a digest, as in a project of an earlier version, slides drawn anew from a file of another time can differ
// only in what the project holds of them. The preview video may still be of other pictures, and keeps its time. The
// slides are read here, on the worker that draws them, and not at opening, where the window would stand still.
void PresentationSync::takeTimeOfSameSlides(const PptObjects::PptPresensation& read, std::int64_t time)
{
    QlnProject& project = *m_editor.GetProject();
    if (!project.PptSlideFileDigest.empty() || time == project.PptSlideLastWriteTime || !HoldsSlidesOf(project, read))
        return;
    project.PptSlideLastWriteTime = LastWriteTime = time;
    project.PptSlideFileDigest = read.FileDigest;
    m_editor.PptFileStateChanged.Fire();
}

void PresentationSync::markSlideChanges()
{
    const QlnProject& project = *m_editor.GetProject();

    const auto matches = MatchSlides(project, m_pendingPresentation->Slides);
    for (const SlidePtr& slide : project.Slides)
        slide->ChangeState = SlideChangeState::Removed;
    for (int index = 0; index < m_pendingPresentation->Slides.Count(); ++index) {
        const SlideSnapshot& now = m_pendingPresentation->Slides[index];
        now->SyncState = SlideChangeState::Added;
        if (!matches[index])
            continue;
        now->SyncIndex = *matches[index];
        const SlidePtr& kept = project.Slides[now->SyncIndex];
        const SlideSnapshot before = kept->PptSlide ? kept->PptSlide : std::make_shared<PptObjects::PptSlide>();
        before->SyncIndex = index;
        project.Slides[now->SyncIndex]->ChangeState = now->SyncState = Compare(before, now, *project.ImportSetting);
    }
}

bool PresentationSync::Merge()
{
    const Snapshot presentation = std::exchange(m_pendingPresentation, {});
    if (!presentation)
        return false;
    const ProjectPtr& project = m_editor.GetProject();

    QlnSlideList slides;
    for (const SlideSnapshot& snapshot : presentation->Slides) {
        const bool isNew = snapshot->SyncState == SlideChangeState::Added;
        const SlidePtr slide = isNew ? CreateSlide(project, snapshot) : project->Slides[snapshot->SyncIndex];
        slide->PptSlide = snapshot;
        slide->ChangeState = snapshot->SyncState;
        // The log of the old preview video would go on dictating the slide's clicks.
        slide->VideoLogs.clear();
        if (isNew)
            CreateInitialBlocks(*slide, *project->ImportSetting, m_editor.GetMessages());
        List<SlideWarning> warnings;
        slide->CheckClickCount(warnings);
        slides.Add(slide);
    }

    project->Slides = std::move(slides);
    project->SlideWidth = presentation->SlideWidth;
    project->SlideHeight = presentation->SlideHeight;
    project->PptSlideLastWriteTime = presentation->LastWriteTime;
    project->PptSlideFileDigest = presentation->FileDigest;
    project->PlaysSoundsOfItsOwn = presentation->PlaysSoundsOfItsOwn;
    // Next to an older file, such as a restored backup, the video of a newer one would count as current.
    if (project->EditVideoPptSlideTime > presentation->LastWriteTime)
        project->EditVideoPptSlideTime = 0;
    if (!project->Slides.Contains(project->CurrentSlide))
        project->SetCurrentSlide(project->Slides.front());
    return true;
}

}
