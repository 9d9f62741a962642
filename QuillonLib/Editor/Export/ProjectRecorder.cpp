#include "QuillonLib/Editor/Export/ProjectRecorder.h"

#include "Ostrel/Speech/StreamResult.h"
#include "Ostrel/Utility/FileTime.h"
#include "QuillonLib/Capture/AutoPresentationCapture.h"
#include "QuillonLib/Editor/EditorExceptions.h"
#include "QuillonLib/Editor/PresentationFile.h"
#include "QuillonLib/Editor/Preview/PictureDeck.h"
#include "QuillonLib/Editor/Preview/SlidePictures.h"
#include "QuillonLib/Editor/ProjectWalk.h"
#include "QuillonLib/Editor/SpeechLimits.h"
#include "QuillonLib/Editor/ThreadHandoff.h"
#include "QuillonLib/Editor/WorkingCopy.h"
#include "QuillonLib/Speech/KanteloController.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Files/TemporaryDirectory.h"
#include "ZorlinCore/Threads/GuiThread.h"
#include "ZorlinCore/Threads/ProgressInfo.h"
#include "ZorlinCore/Threads/ThreadPool.h"

#include <filesystem>

namespace Quillon {

using namespace Zorlin;
using Property::Value;

namespace {

struct VoiceToSynthesize {
    AutoCaptureOperationPlayVoice* Step;
    Value Request;
    String Place; ///< Of its block, for the user.
};

std::vector<VoiceToSynthesize> ListVoices(const ProjectPtr& project, const AutoCaptureScript& steps)
{
    std::vector<VoiceToSynthesize> voices;
    for (const auto& step : steps) {
        if (auto* voice = dynamic_cast<AutoCaptureOperationPlayVoice*>(step.get()); voice && voice->Script)
            voices.push_back({voice, voice->Script->CreateTtsRequest(), DescribeBlockPlace(project, *voice->Script)});
    }
    return voices;
}

/// A block that the speech program refuses for its length is named, since the user is to split it. A block of minutes
/// takes seconds to voice, so the wait asks the cancel; letting go of the voice ends its synthesis.
List<float> SynthesizeWholeVoice(
    KanteloController& controller, Value request, StringRef place, const ProgressInfo& progress)
{
    constexpr std::chrono::milliseconds CancelPoll(50);
    request["start-time"] = 0.0;
    try {
        const auto voice = controller.SynthesizeAsync(std::move(request));
        while (!voice->WaitUntilFinished(CancelPoll))
            ThrowIfPreparationCanceled(progress);
        return voice->GetSamples();
    } catch (const Ostrel::Kantelo::KanteloTooLongException& exception) {
        ZORLIN_THROW(InvalidOperationException(String::Format("{}: {}", place, exception.what())));
    }
}

void Append(AutoCaptureScript& steps, const AutoCaptureScript& more)
{
    steps.insert(steps.end(), more.begin(), more.end());
}

}

ProjectRecorder::ProjectRecorder(
    ProjectEditor& editor, SlidePictures& pictures, std::shared_ptr<KanteloController> controller)
    : m_editor(editor)
    , m_pictures(pictures)
    , m_controller(std::move(controller))
{
}

QlnProject& ProjectRecorder::requireProject() const
{
    if (!m_editor.GetProject())
        ZORLIN_THROW(InvalidOperationException("project is null"));
    return *m_editor.GetProject();
}

void ProjectRecorder::requireIdle() const
{
    if (m_currentCapture || m_isPreparing)
        ZORLIN_THROW(InvalidOperationException(QM_ERR_Editor_AlreadyCaptureing));
}

// The deck is copied and digested on a worker first, where the window's スキップ stops it even for a deck of many
// gigabytes. The video is recorded aside, in the deck's own folder, and takes its name only once it is whole: what a
// copy of the project recorded before, of this deck or another, stays until then, and a recording that is skipped or
// fails removes only what it made itself. A killed one leaves its folder to the next recording there.
void ProjectRecorder::RecordPreviewVideo(const Callbacks& callbacks, ProgressInfo& progress)
{
    QlnProject& project = requireProject();
    requireIdle();
    progress.SetMessage("プレゼンテーションファイルを準備中");

    auto steps = std::make_shared<AutoCaptureScript>();
    String description;
    for (const SlidePtr& slide : project.Slides)
        Append(*steps, slide->CreateCaptureOperation(description));
    // Made here: the worker may end after the editor.
    const auto start = WhileAlive(m_editor,
        [this, steps, callbacks, &progress](const std::shared_ptr<const WorkingCopy>& copy, const String& digest) {
            m_isPreparing = false;
            startPreviewVideo(copy, digest, std::move(*steps), callbacks, progress);
        });
    const auto fail = WhileAlive(m_editor, [this, callbacks](const String& error) {
        m_isPreparing = false;
        callbacks.OnError(error);
    });
    m_isPreparing = true;
    ThreadPool::Spawn([deck = project.GetPptFilePath(), start, fail, &progress] {
        const auto checkpoint = [&progress] { ThrowIfPreparationCanceled(progress); };
        try {
            auto copy = std::make_shared<const WorkingCopy>(deck, checkpoint);
            String digest = DigestPresentationFile(copy->GetPath(), checkpoint);
            GuiThread::Post([start, copy, digest] { start(copy, digest); });
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
            // A cancellation is told as the recording's own is: with no text.
            String error = progress.IsCanceled() ? String() : String(exception.what());
            GuiThread::Post([fail, error] { fail(error); });
        }
    });
}

void ProjectRecorder::startPreviewVideo(const std::shared_ptr<const WorkingCopy>& workingCopy, StringRef digest,
    AutoCaptureScript steps, const Callbacks& callbacks, ProgressInfo& progress)
{
    try {
        const QlnProject& project = requireProject();
        const Path video = GetPreviewVideoPathOfDeck(project, digest);
        // No other program removes the deck's folder while the video is recorded into it.
        const auto inUse = std::make_shared<FolderUse>(FolderUse::Take(video.GetParent()));
        const auto aside = std::make_shared<TemporaryDirectory>("recording", video.GetParent());
        const ProjectEditor::CaptureResult recorded{
            *aside / video.GetFileName(), GetPreviewVideoLog(*aside / video.GetFileName())};

        const auto capture = std::make_shared<AutoPresentationCapture>(workingCopy->GetPath(), /*showAllSlides=*/true);
        capture->OperationLogMode = AutoPresentationCapture::LogMode::CaptureLog;
        m_pictures.Drop();
        capture->Start(recorded.Video, GetPictureSize(project.SlideWidth, project.SlideHeight), nullptr,
            std::move(steps), progress);

        const auto onFinished = [this, workingCopy, digest = String(digest), recorded, video, inUse, aside, callbacks] {
            acceptPreviewVideo(*workingCopy, digest, recorded, video);
            callbacks.OnFinished();
        };
        // The video that was there before, which the recording dropped, is still of use.
        const auto onError = [this, workingCopy, inUse, aside, callbacks](const String& error) {
            callbacks.OnError(error);
            m_pictures.OpenPptVideoAndLogFile();
        };
        watch(capture, {onFinished, onError});
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        callbacks.OnError(exception.what());
        m_pictures.OpenPptVideoAndLogFile();
    }
}

void ProjectRecorder::acceptPreviewVideo(
    const WorkingCopy& workingCopy, StringRef digest, const ProjectEditor::CaptureResult& recorded, const Path& video)
{
    try {
        // The copy has the time of the presentation that was recorded, even if that was saved again meanwhile.
        QlnProject& project = *m_editor.GetProject();
        const Path record = GetPreviewVideoDeckRecord(video);
        ForgetPictureDeck(record);
        std::filesystem::rename(recorded.Log.c_str(), GetPreviewVideoLog(video).c_str());
        std::filesystem::rename(recorded.Video.c_str(), video.c_str());
        project.EditVideoPptSlideTime = Ostrel::GetFileLastWriteTime(workingCopy.GetPath());
        m_editor.MarkModified();
        RecordPictureDeck(record, project.GetPptFilePath(), project.EditVideoPptSlideTime, digest);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

AutoCaptureScript ProjectRecorder::CreateScript(ProgressInfo& progress) const
{
    requireProject();
    if (!m_controller)
        ZORLIN_THROW(InvalidOperationException(QM_ERR_Editor_KanteloLost));

    constexpr StringRef ScriptText = "自動録画スクリプトを作成しています";
    progress.SetMessage(ScriptText);
    // A project opened from its file has not read its deck since, and the deck's own sounds decide how long each click
    // is held, which the slides' times count. LibreOffice converts a ".ppt" first, for seconds, and the box says so.
    const auto checkpoint = [&progress] { ThrowIfPreparationCanceled(progress); };
    const Path deck = m_editor.GetProject()->GetPptFilePath();
    TellOpening(progress, deck);
    const auto playsSounds = TryReadPlaysSoundsOfItsOwn(deck, checkpoint);
    progress.SetMessage(ScriptText);
    checkpoint();
    if (playsSounds) {
        CallOnGuiThread(progress, [&] {
            m_editor.GetProject()->PlaysSoundsOfItsOwn = *playsSounds;
            m_editor.UpdateSlideTimes();
        });
    }
    AutoCaptureScript steps;
    std::vector<VoiceToSynthesize> voices;
    CallOnGuiThread(progress, [&] {
        if (const String blocks = ExplainBlocksBeyondSpeechLimits(m_editor.GetProject()); !blocks.IsEmpty())
            ZORLIN_THROW(InvalidOperationException(blocks));
        for (const SlidePtr& slide : ListShownSlides(m_editor.GetProject()))
            Append(steps, slide->CreateCaptureOperationWithVoice(m_editor));
        voices = ListVoices(m_editor.GetProject(), steps);
    });

    progress.SetMessage("音声を合成しています");
    if (m_controller->GetNarrators().IsEmpty())
        voices.clear();
    for (auto& [step, request, place] : voices) {
        ThrowIfPreparationCanceled(progress);
        step->Samples
            = std::make_shared<List<float>>(SynthesizeWholeVoice(*m_controller, std::move(request), place, progress));
        progress.AddProgress(1.0 / voices.size());
    }
    ThrowIfPreparationCanceled(progress);
    return steps;
}

void ProjectRecorder::Record(const Path& file, SizeI size, std::shared_ptr<ExportContainerFormat> format,
    const AutoCaptureScript& steps, const Callbacks& callbacks, ProgressInfo& progress)
{
    const QlnProject& project = requireProject();
    requireIdle();
    const auto capture = std::make_shared<AutoPresentationCapture>(
        project.ResolvePath(project.PptFile), /*showAllSlides=*/false, project.HasMediaShapes());
    capture->Start(file, size, std::move(format), steps, progress);
    watch(capture, callbacks);
}

// The capture's events are posted to this thread, so none can have fired since its start.
void ProjectRecorder::watch(std::shared_ptr<AutoPresentationCapture> capture, const Callbacks& callbacks)
{
    const auto finishWith = [this](auto callback) {
        return WhileAlive(m_editor, [this, callback](const auto&... error) {
            const auto capture = std::exchange(m_currentCapture, {});
            m_editor.GetProject()->OperationReport = capture->OperationReport;
            m_editor.GetProject()->RecordingSoundWarning = capture->SoundWarning;
            callback(error...);
        });
    };
    capture->FinishedEvent += finishWith(callbacks.OnFinished);
    capture->ErrorEvent += finishWith(callbacks.OnError);
    m_currentCapture = std::move(capture);
    // The recording hears all that the computer plays.
    m_editor.RequestPreviewStop();
}

}
