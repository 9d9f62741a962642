// The operations that the editor only passes on to the class that does the work.

#include "QuillonLib/Editor/Export/NarratedCopyExport.h"
#include "QuillonLib/Editor/Export/ProjectRecorder.h"
#include "QuillonLib/Editor/PresentationSync.h"
#include "QuillonLib/Editor/Preview/EditorPreview.h"
#include "QuillonLib/Editor/Preview/SlideImages.h"
#include "QuillonLib/Editor/Preview/SlidePictures.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Editor/SoundLibraries.h"
#include "QuillonLib/Editor/TextSearch.h"
#include "QuillonLib/Editor/VoicePredictor.h"
#include "QuillonLib/Sounds/AudioItem.h"

namespace Quillon {

using namespace Zorlin;
using Ostrel::Kantelo::NarratorInfo;

void ProjectEditor::CheckSlideLastWriteTime()
{
    m_sync->CheckSlideLastWriteTime();
}

std::int64_t ProjectEditor::GetPptFileLastWriteTime() const
{
    // Reads the time that is already held and does not look at the file. CheckSlideLastWriteTime
    // has to run first for a fresh answer.
    return m_sync->LastWriteTime;
}

void ProjectEditor::UpdatePPTFile(const Path& file)
{
    m_sync->UpdatePPTFile(file);
}

void ProjectEditor::ReloadPptSlide(ProgressInfo& progress)
{
    m_sync->ReloadPptSlide(progress);
}

const TextSearchCondition& ProjectEditor::GetTextSearchCondition() const
{
    return m_search->GetCondition();
}

void ProjectEditor::UpdateTextSearchCondition(const TextSearchCondition& condition)
{
    m_search->SetCondition(condition);
}

void ProjectEditor::UpdateScriptHighlights(const ScriptPtr& script)
{
    // ReplaceAllInScript and RequireRoomToReplaceAll rely on this to bring a block's Highlights in
    // line with its text before they use the offsets.
    m_search->UpdateScriptHighlights(script);
}

bool ProjectEditor::FindNext()
{
    return m_search->FindNext();
}

bool ProjectEditor::FindPrevious()
{
    return m_search->FindPrevious();
}

bool ProjectEditor::ReplaceNext(StringRef replacement)
{
    return m_search->ReplaceNext(replacement);
}

int ProjectEditor::ReplaceAll(StringRef replacement)
{
    return m_search->ReplaceAll(replacement);
}

List<NarratorInfo> ProjectEditor::Narrators() const
{
    return m_predictor->Narrators();
}

NarratorInfo ProjectEditor::ResolveNarrator(const ScriptPtr& script) const
{
    // The block is dereferenced here, so it must not be empty.
    return m_predictor->ResolveNarrator(*script);
}

void ProjectEditor::StartPredictAll()
{
    m_predictor->StartPredictAll();
}

bool ProjectEditor::IsPredictionComplete() const
{
    return m_predictor->IsComplete();
}

int ProjectEditor::GetTokenEditDepth() const
{
    return m_predictor->TokenEditDepth;
}

void ProjectEditor::AddTokenEditDepth(int change)
{
    // Adds to the depth instead of setting it, so that token edits can nest: two calls with 1 and
    // one with -1 leave a depth of 1, and the outer edit is still open. The changes must balance,
    // or the depth never returns to 0.
    m_predictor->TokenEditDepth += change;
}

void ProjectEditor::PredictAfterTokenEdit(const ScriptPtr& script)
{
    // Does not look at the depth itself, so the calling command decides when the edit has ended.
    m_predictor->StartPredict(script);
}

void ProjectEditor::StartLoadSoundFiles()
{
    m_sounds->StartLoad();
}

const AudioItemList& ProjectEditor::GetSeItems() const
{
    // A reference to the library's own list, which StartLoadSoundFiles empties. A caller that
    // needs the items for longer should keep a copy.
    return m_sounds->GetSeItems();
}

const AudioItemList& ProjectEditor::GetBgmItems() const
{
    return m_sounds->GetBgmItems();
}

AudioItemList ProjectEditor::GetUsedSeItems() const
{
    // Returned by value, so unlike GetSeItems this list belongs to the caller.
    return m_sounds->GetUsedSeItems();
}

AudioItemList ProjectEditor::GetUsedBgmItems() const
{
    return m_sounds->GetUsedBgmItems();
}

std::shared_ptr<AudioItem> ProjectEditor::FindSeItem(StringRef key) const
{
    return m_sounds->FindSeItem(key);
}

std::shared_ptr<AudioItem> ProjectEditor::FindBgmItem(StringRef key) const
{
    return m_sounds->FindBgmItem(key);
}

std::shared_ptr<AudioItem> ProjectEditor::FindAudioItem(const QlnSeBase& effect) const
{
    return m_sounds->FindAudioItem(effect);
}

double ProjectEditor::GetAudioItemLength(const AudioItem& item) const
{
    // The item knows its own length, so the sound libraries are not asked.
    return item.GetDuration();
}

void ProjectEditor::LoadAudioSE(const std::shared_ptr<QlnSeBase>& effect)
{
    m_sounds->LoadAudioSE(effect);
}

void ProjectEditor::LoadAllAudioSE()
{
    m_sounds->LoadAllAudioSE();
}

void ProjectEditor::ResetSEDurations()
{
    m_sounds->ResetSEDurations();
}

bool ProjectEditor::IsFavoriteItem(const AudioItemPtr& item) const
{
    return m_sounds->IsFavorite(item);
}

void ProjectEditor::AddFavoriteItem(const AudioItemPtr& item)
{
    m_sounds->AddFavorite(item);
}

void ProjectEditor::RemoveFavoriteItem(const AudioItemPtr& item)
{
    m_sounds->RemoveFavorite(item);
}

void ProjectEditor::OpenPptVideoAndLogFile()
{
    m_pictures->OpenPptVideoAndLogFile();
}

void ProjectEditor::StartUpdateSlideThumbnailes()
{
    m_pictures->StartUpdateSlideThumbnailes();
}

bool ProjectEditor::IsMissingSlideImages() const
{
    // Without a project nothing counts as missing. The namespace must be written out, because
    // inside the class the plain name finds this method and hides the free function.
    return m_project && Quillon::IsMissingSlideImages(*m_project);
}

void ProjectEditor::RestoreSlideImages(ProgressInfo& progress)
{
    m_sync->RestoreSlideImages(progress);
}

void ProjectEditor::LoadSlideImage(std::int64_t slideNumber, Bitmap32& bitmap) const
{
    // Before there is a project, the bitmap stays as the caller handed it in and nothing is
    // thrown. The folder is looked up anew at each call, so images that were drawn again elsewhere
    // are found.
    if (m_project)
        Quillon::LoadSlideImage(FindSlideImageDir(*m_project), slideNumber, bitmap);
}

std::optional<SizeI> ProjectEditor::GetPreviewVideoSize() const
{
    return m_pictures->GetVideoSize();
}

SizeI ProjectEditor::GetLastSlideImageSize() const
{
    return m_pictures->GetLastSlideImageSize();
}

std::shared_ptr<const Bitmap32> ProjectEditor::LastPreviewImage() const
{
    // The caller shares ownership of the picture, so it can go on drawing it after a newer one has
    // taken its place.
    return m_pictures->GetLastPicture();
}

void ProjectEditor::WakePreviewThread()
{
    // Only places the request and answers nothing. The picture comes later with
    // PreviewFrameUpdated, and LastPreviewImage gives it from then on.
    m_pictures->RequestPicture();
}

void ProjectEditor::PlayAll(double from)
{
    m_preview->PlayAll(from);
}

void ProjectEditor::PlaySlide(const SlidePtr& slide, double from, double to)
{
    m_preview->PlaySlide(slide, from, to);
}

void ProjectEditor::StopPreview()
{
    // Goes through the preview and not straight to its player, because the caret has to be set to
    // the spoken word as well.
    m_preview->StopAtSpokenWord();
}

void ProjectEditor::RequestPreviewStop()
{
    // Addresses the player directly and so passes by the step that moves the caret. That suits an
    // edit, which sets a caret of its own.
    m_preview->GetPlayer().RequestStop();
}

bool ProjectEditor::IsPreviewPlaying() const
{
    return m_preview->GetPlayer().IsPlaying();
}

double ProjectEditor::GetPreviewTime() const
{
    return m_preview->GetTime();
}

void ProjectEditor::SetSlidePreviewTime(double time)
{
    m_preview->SetSlidePreviewTime(time);
}

void ProjectEditor::SetProjectPreviewTime(double time)
{
    m_preview->SetProjectPreviewTime(time);
}

std::int64_t ProjectEditor::GetScriptAtPreviewTime(const SlidePtr& slide) const
{
    return m_preview->GetScriptAtPreviewTime(slide);
}

void ProjectEditor::CapturePresentationWithoutVoice(
    FinishedCallback onFinished, ErrorCallback onError, ProgressInfo& progress)
{
    // Both callbacks are moved into one record for the recorder, but the progress goes on as a
    // reference. It must therefore not be a local variable of a caller that returns before a
    // callback has come.
    m_recorder->RecordPreviewVideo({std::move(onFinished), std::move(onError)}, progress);
}

AutoCaptureScript ProjectEditor::CreateAutoCaptureScript(ProgressInfo& progress)
{
    // The first step of an export with voices: its result is what CapturePresentation takes as its
    // steps. It has to be complete before the recording starts.
    return m_recorder->CreateScript(progress);
}

void ProjectEditor::CapturePresentation(const Path& file, SizeI size, std::shared_ptr<ExportContainerFormat> format,
    const AutoCaptureScript& steps, FinishedCallback onFinished, ErrorCallback onError, ProgressInfo& progress)
{
    // The format and the callbacks are handed over, while the file, the steps and the progress are
    // passed as references.
    m_recorder->Record(file, size, std::move(format), steps, {std::move(onFinished), std::move(onError)}, progress);
}

String ProjectEditor::ExportEmbeddedAudioPresentation(const Path& file, ProgressInfo& progress)
{
    // The export object lives for this one call and borrows the editor, the predictor and the
    // progress. Unlike a recording it has no callbacks: the work is done when the call returns,
    // and failures reach the caller as exceptions.
    return NarratedCopyExport(*this, *m_predictor, progress).Run(file);
}

}
