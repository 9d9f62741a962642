#include "QuillonLib/Capture/AutoPresentationCapture.h"

#include "Ostrel/Presentation/PowerPointManager.h"
#include "Ostrel/Presentation/ProgramWaits.h"
#include "Ostrel/Sound/SoundOut.h"
#include "Ostrel/Speech/StreamResult.h"
#include "QuillonLib/Base/Preconditions.h"
#include "QuillonLib/Base/TimeText.h"
#include "QuillonLib/Capture/ExportContainerFormat.h"
#include "QuillonLib/Capture/RecordingEncoder.h"
#include "QuillonLib/Capture/ScriptRunner.h"
#include "QuillonLib/Capture/ShowSounds.h"
#include "QuillonLib/Capture/SlideShowDriver.h"
#include "QuillonLib/Capture/VideoClock.h"
#include "QuillonLib/Model/RecordingTimes.h"
#include "QuillonLib/Sounds/AudioItem.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Threads/GuiThread.h"
#include "ZorlinCore/Threads/ProgressInfo.h"

#include <algorithm>

namespace Quillon {

using namespace Zorlin;

namespace {

// A hiccup of the machine would stay in the video for good. So the mixer works far ahead, and the encoder makes up
// for the delay.
constexpr std::chrono::milliseconds SoundLatency = RecordingTimes::MixerLead;
static_assert(SoundLatency < AutoPresentationCapture::RunOutTime);

// That would put the sound of a video on a slide ahead of its picture, and the sound of a slide's transition or effect
// ahead of the slide or effect. With such slides the sound stays where it is heard, and each click waits for the
// narration before it instead.
constexpr std::chrono::milliseconds SoundLatencyWithMedia = RecordingTimes::MixerLeadWithMedia;

constexpr StringRef UnknownPreparationError = "Unknown Exception in Prepare Capture";
constexpr StringRef UnknownOperationError = "Unknown Err Capture Operation";

// How the work failed; nothing when it succeeded. `otherwise` is the stop of a failure of no known cause.
template <typename Work>
EarlyEnd Attempt(RecordingStop otherwise, StringRef unknownError, Work work)
{
    try {
        work();
        return {};
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return {.Stop = ClassifyFailure(exception, otherwise),
            .Detail = *exception.what() ? StringRef(exception.what()) : unknownError};
    } catch (...) {
        ZORLIN_ERROR(unknownError);
        return {.Stop = otherwise, .Detail = unknownError};
    }
}

}

AutoPresentationCapture::AutoPresentationCapture(const Path& presentationFile, bool showAllSlides, bool hasMedia)
    : m_presentationFile(presentationFile)
    , m_showAllSlides(showAllSlides)
    , m_hasMedia(hasMedia)
    , m_screenCapture(Ostrel::ScreenCapture::Create())
    , m_soundCapture(Ostrel::SoundCapture::Create())
    , m_soundOut(Ostrel::SoundOut::Create(getMixerLatency()))
    , m_music(m_soundOut)
{
    m_soundOut->Open();
    m_soundOut->Start();
}

AutoPresentationCapture::~AutoPresentationCapture()
{
    if (m_progress && !m_isStopped)
        m_progress->Cancel();
    Stop();
}

void AutoPresentationCapture::Start(const Path& file, SizeI videoSize, std::shared_ptr<ExportContainerFormat> format,
    AutoCaptureScript steps, ProgressInfo& progress)
{
    const std::scoped_lock lock(m_startMutex);
    if (m_progress)
        ZORLIN_THROW(InvalidOperationException("the recording has been started already"));
    if (weak_from_this().expired())
        ZORLIN_THROW(std::bad_weak_ptr());
    m_file = file;
    m_videoBitrate = GetChosenVideoBitrate(format.get());
    m_audioBitrate = GetChosenAudioBitrate(format.get());
    m_steps = std::move(steps);
    m_mixesSound = std::ranges::any_of(m_steps, [](const std::shared_ptr<AutoCaptureOperation>& step) {
        const AutoCaptureOperation* operation = step.get();
        return dynamic_cast<const AutoCaptureOperationPlayVoice*>(operation)
            || dynamic_cast<const AutoCaptureOperationPlaySE*>(operation)
            || dynamic_cast<const AutoCaptureOperationStartBgm*>(operation);
    });
    m_progress = &progress;

    const SizeI evenSize{videoSize.width + videoSize.width % 2, videoSize.height + videoSize.height % 2};
    m_show = std::make_unique<SlideShowDriver>(
        [this, evenSize](auto& presentation) { prepareShow(presentation, evenSize); }, progress,
        SlideShowDriver::LateAnswers{
            [this](StringRef) { holdForLateAnswer(); }, [this](StringRef call) { resumeAfterLateAnswer(call); }});
}

void AutoPresentationCapture::prepareShow(std::shared_ptr<Ostrel::PowerPointPresentation>& presentation, SizeI size)
{
    std::optional<Ostrel::WindowHandle> window;
    const EarlyEnd failure = Attempt(RecordingStop::NotStarted, UnknownPreparationError, [&] {
        // LibreOffice converts a ".ppt" first, and the sounds are decoded, which a cancel ends as it ends the start
        // of the show.
        const auto checkpoint = [this] {
            if (m_progress->IsCanceled())
                ZORLIN_THROW(InvalidOperationException("the recording was cancelled"));
        };
        presentation = Ostrel::PowerPointManager::Create()->Open(m_presentationFile, false, false, checkpoint);
        // The snapshot of a project knows of the media shapes, but not of these. A sound that the show cannot play
        // holds no click back.
        ShowSounds sounds(*presentation, checkpoint);
        m_playsOwnSounds = sounds.PlaysAny();
        if (!m_showAllSlides)
            sounds.LeaveOutHiddenSlides(*presentation);
        // What the user was told before the recording came from the sounds' headers.
        {
            const std::scoped_lock lock(m_silenceMutex);
            m_unforeseenSilence = sounds.DescribeUnforeseen();
        }
        if (m_showAllSlides)
            presentation->SetAllSlidesShow();
        presentation->SetAdvaneModeToClick();
        if (m_progress->IsCanceled())
            return;
        presentation->RunSlideShow(
            {0, 0, size.width, size.height}, [progress = m_progress] { return progress->IsCanceled(); });
        window = presentation->GetSlideShowWindowHandle();
    });
    // A cancel while LibreOffice starts ends it, and the start fails for that: it ends as any cancel before the first
    // picture does.
    if (m_progress->IsCanceled())
        return postCompletion(DescribeEarlyEnd({.Stop = RecordingStop::Cancelled}));
    if (!window)
        return postCompletion(DescribeEarlyEnd(failure));

    post([window = *window](AutoPresentationCapture& self) {
        const EarlyEnd failure = Attempt(
            RecordingStop::NotStarted, UnknownPreparationError, [&] { self.startCaptureEncodeOperation(window); });
        if (failure.Stop != RecordingStop::None)
            self.complete(DescribeEarlyEnd(failure));
    });
}

void AutoPresentationCapture::startCaptureEncodeOperation(const Ostrel::WindowHandle& window)
{
    RequireGuiThread();
    const auto target = Ostrel::ScreenCaptureTarget::CreateForWindow(window);
    if (!target)
        ZORLIN_THROW(InvalidOperationException("failed to CreateForWindow"));
    m_clock = std::make_shared<VideoClock>();
    m_encoder = std::make_unique<RecordingEncoder>(
        RecordingEncoder::Devices{target, m_screenCapture, m_soundCapture, Ostrel::VideoFileWriter::Create()},
        RecordingEncoder::Output{.File = m_file,
            .VideoBitrate = m_videoBitrate,
            .AudioBitrate = m_audioBitrate,
            .SoundLatency = keepsSoundWhereHeard() ? std::chrono::milliseconds::zero() : SoundLatency,
            .MixerLatency = getMixerLatency(),
            .Clock = m_clock,
            // A video with a capture log is of use only together with it, and the earlier log is overwritten.
            .KeepsEarlierFile = OperationLogMode != LogMode::CaptureLog},
        *m_progress);
    m_runner = std::make_unique<ScriptRunner>(shared_from_this(), *m_progress, m_clock);
    m_operationThread = std::make_unique<Thread>([this](const Thread*) { runOperations(); });
}

void AutoPresentationCapture::runOperations()
{
    EarlyEnd stepEnd = Attempt(RecordingStop::Failed, UnknownOperationError, [&] {
        m_progress->SetMessage("プレゼンテーションの録画中");
        if (OperationLogMode == LogMode::CaptureLog)
            m_runner->CreateLog(m_file.ToString() + ".log");
        m_encoder->WaitUntilReady();
        Ostrel::ResetProgramWaits();
        m_runner->Run(m_steps);
        std::this_thread::sleep_for(RunOutTime);
    });
    logWaits();
    // So that the encoder does not take the video for a whole one.
    if (stepEnd.Stop != RecordingStop::None)
        m_progress->Cancel();
    // Finalizing a long video takes a while, during which the GUI thread goes on showing the progress.
    endCapture();
    postCompletion(DescribeEarlyEnd(findEarlyEnd(std::move(stepEnd))));
}

// Once the capture has ended.
EarlyEnd AutoPresentationCapture::findEarlyEnd(EarlyEnd stepEnd) const
{
    EarlyEnd end = std::move(stepEnd);
    // A lost window makes steps fail too, so an encoder that has failed names the real cause.
    if (const RecordingStop encoderStop = m_encoder->GetStop(); encoderStop != RecordingStop::None)
        end = {.Stop = encoderStop, .Detail = m_encoder->GetError()};
    // A program that was given up on ends as well, and how it came to that is what matters.
    if (const String unanswered = m_show->GetUnansweredCall();
        !unanswered.IsEmpty() && (end.Stop == RecordingStop::ProgramEnded || end.Stop == RecordingStop::Failed))
        end = {.Stop = RecordingStop::ProgramUnanswered, .Detail = unanswered};
    if (end.Stop == RecordingStop::None && m_progress->IsCanceled())
        end.Stop = RecordingStop::Cancelled;
    end.Slide = m_runner->GetSlide();
    end.SavedPart = m_encoder->GetSavedPart();
    return end;
}

// The video leaves out what the recording spent waiting for a late answer. The picture holds still and the mixer keeps
// every sound where it is, music too, so that the video goes on from the moment the wait became late.
void AutoPresentationCapture::holdForLateAnswer()
{
    const Ostrel::MediaTime now = Ostrel::MediaNow();
    m_clock->Hold(now);
    m_soundOut->HoldStreams(now);
}

// A LibreOffice that was stopped for a while draws a transition that its answer began only at the next input, as if
// the show were waiting for it. A nudge of the pointer is input enough. A cancelled recording has ended its show.
void AutoPresentationCapture::resumeAfterLateAnswer(StringRef call)
{
    if (!m_progress->IsCanceled())
        m_encoder->NudgeWindow();
    const Ostrel::MediaTime now = Ostrel::MediaNow();
    const Ostrel::MediaTime held = m_clock->Resume(now);
    m_soundOut->ResumeStreams(now);
    Logger::Write(LogLevel::Warning,
        String::Format("The recording waited {:.3f} s more for LibreOffice's {} on slide {}, and the video leaves "
                       "that out at {}",
            Ostrel::ToSeconds(held), call, m_runner->GetSlide(),
            FormatTimeCode(Ostrel::ToSeconds(m_clock->ToNearestVideoTime(now)))));
}

void AutoPresentationCapture::logWaits() const
{
    if (const int holds = m_clock->GetHoldCount(); holds > 0) {
        Logger::Write(LogLevel::Warning,
            String::Format("The video leaves out {:.3f} s in which the recording waited for LibreOffice, in {} {}",
                Ostrel::ToSeconds(m_clock->GetHeldTime()), holds, holds == 1 ? "place" : "places"));
    }
    if (const Ostrel::ProgramWait wait = Ostrel::GetClosestProgramWait(); !wait.Step.IsEmpty()) {
        Logger::WriteFormat("The longest wait for LibreOffice in the show: {} ms of {} ms for {}",
            wait.Duration.count(), wait.Limit.count(), wait.Step);
    }
}

void AutoPresentationCapture::complete(String error)
{
    RequireGuiThread();
    Stop();
    if (error.IsEmpty() && !m_progress->IsCanceled())
        FinishedEvent();
    else
        ErrorEvent(error);
}

void AutoPresentationCapture::Stop()
{
    if (std::exchange(m_isStopped, true))
        return;
    m_operationThread.reset();
    endCapture();
    if (m_runner)
        OperationReport = m_runner->GetReport();
    if (m_clock) {
        const std::scoped_lock lock(m_silenceMutex);
        SoundWarning = m_unforeseenSilence + m_soundTroubles->Describe() + describeInaudibleVideo();
    }
    m_runner.reset();
    m_encoder.reset();
}

void AutoPresentationCapture::endCapture()
{
    StopBGM();
    m_soundOut->Close();
    if (m_encoder)
        m_encoder->Finish();
    if (m_show)
        m_show->Close();
}

// Once the capture has stopped. The sound that was captured at a moment goes into the video so much before it.
std::vector<InaudibleSpan> AutoPresentationCapture::findInaudibleSpans() const
{
    const Ostrel::MediaTime shift
        = keepsSoundWhereHeard() ? Ostrel::MediaTime::zero() : Ostrel::MediaTime(SoundLatency);
    const auto toVideoSeconds = [&](Ostrel::MediaTime at) {
        return std::max(0.0, Ostrel::ToSeconds(m_clock->ToNearestVideoTime(at) - shift));
    };
    std::vector<InaudibleSpan> spans;
    for (const auto& stretch : m_soundCapture->GetInaudibleStretches()) {
        InaudibleSpan span{.Begin = toVideoSeconds(stretch.Begin), .End = std::nullopt};
        if (stretch.End)
            span.End = toVideoSeconds(*stretch.End);
        // Such as one that lay before the video began, or within a hold.
        if (!span.End || *span.End > span.Begin)
            spans.push_back(span);
    }
    return spans;
}

String AutoPresentationCapture::describeInaudibleVideo() const
{
    const std::vector<InaudibleSpan> spans = findInaudibleSpans();
    for (const InaudibleSpan& span : spans) {
        Logger::Write(LogLevel::Warning,
            String::Format("The output was muted or turned down below what is heard from {} to {} of the video",
                FormatTimeCode(span.Begin), span.End ? FormatTimeCode(*span.End) : String("its end")));
    }
    return DescribeInaudibleVideo(spans);
}

void AutoPresentationCapture::post(std::function<void(AutoPresentationCapture&)> call)
{
    const std::scoped_lock waitForStart(m_startMutex);
    GuiThread::Post([weak = weak_from_this(), call = std::move(call)] {
        if (const auto self = weak.lock())
            call(*self);
    });
}

void AutoPresentationCapture::postCompletion(String error)
{
    post([error = std::move(error)](AutoPresentationCapture& self) { self.complete(error); });
}

std::chrono::milliseconds AutoPresentationCapture::getMixerLatency() const
{
    return m_hasMedia ? SoundLatencyWithMedia : SoundLatency;
}

bool AutoPresentationCapture::keepsSoundWhereHeard() const
{
    return m_hasMedia || m_playsOwnSounds;
}

void AutoPresentationCapture::NextSlide()
{
    // The mixer's sound is heard so much after it is mixed, and the slide has to change with it. A script that mixes
    // none, as that of the preview video, has nothing to wait for.
    // The estimate of the recording's length counts the same hold.
    if (m_mixesSound)
        std::this_thread::sleep_for(RecordingTimes::GetClickHold(m_hasMedia, m_playsOwnSounds));
    m_show->NextSlide();
}

bool AutoPresentationCapture::CheckSlidePosition(int slideIndex, int clickIndex)
{
    return m_show->CheckSlidePosition(slideIndex, clickIndex);
}

void AutoPresentationCapture::PlayVoiceSamples(Stream& samples, size_t byteCount, float gain)
{
    const auto stream = m_soundOut->CreatePlayStream();
    stream->SetGain(gain);
    stream->WriteStream(samples, byteCount);
    stream->WriteEndOfStream();
}

void AutoPresentationCapture::PlayVoice(std::shared_ptr<Ostrel::Kantelo::StreamResult> stream, float gain)
{
    if (stream)
        stream->PlayStreamVoice(m_soundOut, gain);
}

void AutoPresentationCapture::PlaySE(std::shared_ptr<AudioItem> item, float gain)
{
    if (item)
        item->Play(m_soundOut, gain, m_soundTroubles);
}

void AutoPresentationCapture::StartBGM(const Path& file, float gain)
{
    if (!m_isStopped)
        m_music.Start(file, gain, m_soundTroubles);
}

void AutoPresentationCapture::StopBGM()
{
    m_music.Stop();
}

void AutoPresentationCapture::SetBgmGradient(float rate)
{
    m_music.SetGradient(rate);
}

}
