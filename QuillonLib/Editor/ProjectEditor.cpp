// The editor's life, its files and its slides. ProjectEditorInit.cpp holds its reactions to the model,
// ProjectEditorEdits.cpp its commands, and ProjectEditorForwarding.cpp what it only passes on.

#include "QuillonLib/Editor/ProjectEditor.h"

#include "QuillonLib/Editor/EditorExceptions.h"
#include "QuillonLib/Editor/Export/ProjectRecorder.h"
#include "QuillonLib/Editor/PresentationSync.h"
#include "QuillonLib/Editor/Preview/EditorPreview.h"
#include "QuillonLib/Editor/Preview/SlideImages.h"
#include "QuillonLib/Editor/Preview/SlidePictures.h"
#include "QuillonLib/Editor/ProjectWalk.h"
#include "QuillonLib/Editor/SoundLibraries.h"
#include "QuillonLib/Editor/SpeechLimits.h"
#include "QuillonLib/Editor/TextSearch.h"
#include "QuillonLib/Editor/VoicePredictor.h"
#include "QuillonLib/Model/QlnDocument.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinGUI/Docking/DockLayout.h"

namespace Quillon {

using namespace Zorlin;
using Property::Value;

namespace {

// Gives each editor of the process a number of its own, which keeps the panel entries of several
// editors apart. Atomic, so that two threads creating editors cannot draw the same one.
std::atomic<int> nextEditorNumber = 0;

}

// The recorder and the preview are given `*m_pictures`, so the class must declare `m_pictures`
// before them: members are initialized in the order of their declaration, not of this list. The
// helpers receive an editor that is still being built; `init` runs once they all exist.
ProjectEditor::ProjectEditor(std::shared_ptr<KanteloController> kanteloController)
    : m_editorNumber(nextEditorNumber++)
    , m_clipboardFormat(GUI::DataFormats::Register("Quillon Scripts"))
    , m_notifyReceiver(std::make_shared<NotifyReceiver>())
    , m_predictor(std::make_unique<VoicePredictor>(*this, kanteloController))
    , m_sounds(std::make_unique<SoundLibraries>(*this))
    , m_search(std::make_unique<TextSearch>(*this))
    , m_pictures(std::make_unique<SlidePictures>(*this))
    , m_sync(std::make_unique<PresentationSync>(*this))
    , m_recorder(std::make_unique<ProjectRecorder>(*this, *m_pictures, kanteloController))
    , m_preview(std::make_unique<EditorPreview>(*this, *m_pictures, kanteloController))
{
    init();
}

ProjectEditor::~ProjectEditor()
{
    // Projects were given this receiver and may hold it longer than the editor lives. It is cut
    // off first, while the editor's members still exist.
    m_notifyReceiver->Disconnect();
}

Value ProjectEditor::CreateDefaultDockLayout() const
{
    using namespace GUI::DockLayout;
    const auto panel = [this](StringRef id) { return MakePanelEntry(id, m_editorNumber); };
    const Value left = MakeAttach({panel("PresentationToolPanel")}, panel("SlideListPanel"), {});
    // A quarter for the preview leaves five lines of script on a laptop screen.
    const Value middle = MakeSplitter(true, {panel("SlideViewPanel"), panel("ScriptPanel")}, {0.0f, 0.25f});
    const Value right = MakeTab({panel("RightColumnPanel_SE"), panel("RightColumnPanel_Slide")});
    // The numbers tell where each part begins, as a share of the whole: the left column takes
    // 0.22, the middle 0.56 and the right 0.22.
    return MakeSplitter(false, {left, middle, right}, {0.0f, 0.22f, 0.78f});
}

void ProjectEditor::OpenProject(const Value& document, const Path& file)
{
    openProject(DeserializeProject(document, m_notifyReceiver), file);
}

void ProjectEditor::OpenProject(const ProjectFileText& read, const Path& file)
{
    openProject(DeserializeProject(read, m_notifyReceiver), file);
}

// The common end of both ways to open a project. The old project is replaced before the check, so
// after the exception for an unreadable one the editor has none.
void ProjectEditor::openProject(std::shared_ptr<QlnProject> project, const Path& file)
{
    m_project = std::move(project);
    if (!m_project)
        ZORLIN_THROW(InvalidOperationException(QM_ERR_FailedToReadPpt));
    // The file alone cannot tell a number beyond its deck from one of a slide missing from the list; the deck's
    // pictures can.
    if (const auto deckSlides = CountSlideImages(*m_project))
        NumberSlidesWithinTheirDeck(*m_project, *deckSlides);
    m_project->FilePath = file;
    m_sync->TakeTimeOfUnchangedFile();
    m_sync->LastWriteTime = m_project->PptSlideLastWriteTime;

    StartLoadSoundFiles();
    OpenPptVideoAndLogFile();
    // Comes after the video is opened, which marks the video's folder as in use; the folder of the
    // images is marked by the call itself, before it removes any.
    m_pictures->RemoveUnusedDeckFolders();
    // The file does not hold the warnings, and only the current slide's are renewed later on.
    for (const SlidePtr& slide : m_project->Slides) {
        // A fresh list for each slide, dropped at the end of the round; nothing here reads it.
        List<SlideWarning> warnings;
        slide->CheckClickCount(warnings);
    }
    StartPredictAll();
    LoadAllAudioSE();
    UpdateTextSearchCondition(GetTextSearchCondition());
}

void ProjectEditor::SaveProject(const Path& file)
{
    if (!m_project)
        ZORLIN_THROW(InvalidOperationException("project is empty"));
    if (file.IsEmpty())
        ZORLIN_THROW(ProjectFilePathNotSetException());
    // A presentation that is only found from the old project file must not get lost by saving elsewhere.
    if (m_project->PptFile && file.GetParent() != m_project->FilePath.GetParent())
        m_project->PptFile->Absolute = m_project->GetPptFilePath().ToString();
    // Must precede the writing, so that the file holds paths relative to the folder it is written
    // to, not to its former one.
    m_project->UpdateRelativePaths(FileSystem::GetAbsolutePath(file).GetParent());
    FileSystem::WriteAtomically(file, SerializeProject(m_project).ToJsonString());

    // Reached only when the file was written: after a failure the project keeps its old path and
    // its changes still count as unsaved. The comparison of folders above also needs the old path
    // until then.
    m_project->FilePath = file;
    m_savedHistory = getHistoryMark();
    m_isModifiedOutsideCommands = false;
}

// Identifies a state of the undo history. Undoing one command after saving changes the count, and
// redoing it brings the saved mark back. Undoing one and then doing another restores the count,
// but the newest command's time stamp differs. An empty history gives 0 and 0.
ProjectEditor::HistoryMark ProjectEditor::getHistoryMark() const
{
    const ActionCommand* newest = m_commandManager.GetLastCommand();
    return {newest ? newest->GetTimeStamp() : 0, m_commandManager.GetUndoCount()};
}

bool ProjectEditor::HasUnsavedChanges() const
{
    // A project that has no file yet counts as unsaved even with an untouched history.
    return m_isModifiedOutsideCommands || (m_project && m_project->FilePath.IsEmpty())
        || getHistoryMark() != m_savedHistory;
}

void ProjectEditor::ImportPPTFile(const Path& file, ProgressInfo& progress)
{
    // The project is assigned only when the import returns, so an import that throws leaves the
    // former one in place.
    RecordFailure(__func__, m_messages,
        [&] { m_project = ImportPresentation(file, m_notifyReceiver, progress, m_slideImageFailure); });
    m_sync->LastWriteTime = m_project->PptSlideLastWriteTime;
    // Last, because what this posts lets the GUI thread look at the project.
    m_project->SetCurrentSlide(m_project->Slides.front());
}

void ProjectEditor::CreateInitialScripts()
{
    CreateInitialBlocks(ListSlides(m_project), *m_project->ImportSetting, m_project->GetPptFilePath(), m_messages);
}

void ProjectEditor::RefreshSlidesAfterSync()
{
    // Without a merge nothing has changed, and neither pictures nor listeners are disturbed.
    if (!m_sync->Merge())
        return;
    MarkModified();
    // Loaded images are kept by slide number, which may mean another slide after the merge.
    // Dropping them also discards pictures still being decoded, and must come before the new
    // request. The events fire last, when times and pictures have been seen to.
    m_pictures->Drop();
    m_pictures->RemoveUnusedDeckFolders();
    m_predictor->RequestMissing();
    UpdateSlideTimes();
    m_pictures->RequestPicture();
    PptSlidesReloaded.Fire();
    CurrentScriptChanged.Fire();
    ActiveScriptsChanged.Fire();
}

SlidePtr ProjectEditor::CurrentSlide() const
{
    if (m_project)
        return m_project->CurrentSlide;
    ZORLIN_WARNING("project is empty");
    return nullptr;
}

void ProjectEditor::SetCurrentSlide(const SlidePtr& slide)
{
    if (m_project)
        m_project->SetCurrentSlide(slide);
    else
        ZORLIN_WARNING("project is empty");
}

void ProjectEditor::SelectAll()
{
    const SlidePtr slide = CurrentSlide();
    // The selection ends behind the last grapheme of the last script: with three scripts, the last
    // being "Hello", at {5, 2}. Counting graphemes makes a character composed of several code
    // points count once.
    if (slide && !slide->Scripts.IsEmpty())
        slide->SetSelectRange({}, {slide->Scripts.back()->Text.SplitGraphemes().Count(), slide->Scripts.Count() - 1});
}

void ProjectEditor::UpdateSlideTimes()
{
    if (!m_project)
        return;
    // Read before the loop, which renews the durations that the new total is compared with.
    const double before = m_project->GetTotalDuration();
    double total = 0;
    for (const SlidePtr& slide : m_project->Slides) {
        slide->UpdateTimestamps();
        // Each visible slide starts where the total stood before it. Durations of 5, 3 (hidden)
        // and 4 s give starts of 0 and 5 s and a total of 9 s; the hidden slide keeps its former
        // start time.
        if (!slide->IsHidden())
            slide->StartTime = std::exchange(total, total + slide->Duration);
    }
    if (total != before)
        ProjectDurationChanged.Fire();
}

void ProjectEditor::RefreshCurrentSlideBlocks()
{
    List<SlideWarning> warnings;
    if (m_project && m_project->CurrentSlide) {
        m_project->CurrentSlide->CheckClickCount(warnings);
        AddSpeechLimitWarnings(m_project->CurrentSlide, warnings);
    }
    // The list is copied into the member, so it is still there to be compared with the former one.
    // Equal warnings fire nothing; without a current slide the list is empty and clears what was
    // shown.
    if (std::exchange(m_currentSlideBlocks, warnings) != warnings)
        CurrentSlideBlocksChanged.Fire();
}

}
