/*
 * Plays a preview of the whole project or of one slide: the slides become a list of timed events,
 * which `start` hands to the player together with the time range. The other methods keep the
 * preview position and turn voices and sound effects into sound. The sound output may be missing,
 * in which case the preview runs silently, and each start tries again to open it. Positions are
 * kept relative to the current slide, so a time within the project is first converted.
 */
#include "QuillonLib/Editor/Preview/EditorPreview.h"

#include "Ostrel/Sound/SoundOut.h"
#include "Ostrel/Speech/StreamResult.h"
#include "QuillonLib/Base/Preconditions.h"
#include "QuillonLib/Editor/EditorExceptions.h"
#include "QuillonLib/Editor/FailureText.h"
#include "QuillonLib/Editor/Preview/PreviewTimeline.h"
#include "QuillonLib/Editor/Preview/SlidePictures.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Editor/ProjectWalk.h"
#include "QuillonLib/Sounds/AudioItem.h"
#include "QuillonLib/Sounds/Volume.h"
#include "QuillonLib/Speech/KanteloController.h"

namespace Quillon {

using namespace Zorlin;

namespace {

// Gives null when no output can be opened, and the failure is only logged, so the editor also
// works on a machine without sound.
std::shared_ptr<Ostrel::SoundOut> TryStartSoundOut()
{
    try {
        auto soundOut = EditorHost::Get().CreateSoundOut();
        soundOut->Open();
        soundOut->Start();
        return soundOut;
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    } catch (...) {
        ZORLIN_ERROR("Unknown exception at SoundOut initialization");
    }
    return nullptr;
}

// The sound server may have ended, or been started again.
void Resume(Ostrel::SoundOut& soundOut)
{
    try {
        soundOut.Start();
    } catch (const std::exception& exception) {
        ZORLIN_THROW(InvalidOperationException(ExplainSoundOutFailure(exception)));
    }
}

}

EditorPreview::EditorPreview(
    ProjectEditor& editor, SlidePictures& pictures, std::shared_ptr<KanteloController> controller)
    : m_editor(editor)
    , m_pictures(pictures)
    , m_controller(std::move(controller))
{
    openSoundOut();
}

// Both are replaced together, so that the music never goes on with an earlier output. The pointer
// it gets may be null.
void EditorPreview::openSoundOut()
{
    m_soundOut = TryStartSoundOut();
    m_music.emplace(m_soundOut);
}

// Lays the slides end to end on one clock: slides of 5, 3 and 4 seconds start at 0, 5 and 8, and
// the preview ends at 12. `from` is a time on that clock.
void EditorPreview::PlayAll(double from)
{
    if (!m_editor.GetProject())
        return;
    PreviewTimeline timeline(*m_editor.GetProject(), m_editor);
    double endTime = 0;
    for (const SlidePtr& slide : ListShownSlides(m_editor.GetProject())) {
        timeline.CreateSlidePreviewEvents(*slide, endTime, /*isFirst=*/false, /*isLast=*/false);
        endTime += slide->Duration;
    }
    start(timeline.TakeEvents(), from, endTime, /*wholeProject=*/true);
}

// Here the clock starts with the slide, so `from` and `to` count from the slide's beginning.
void EditorPreview::PlaySlide(const SlidePtr& slide, double from, double to)
{
    if (!m_editor.GetProject() || !slide)
        return;
    PreviewTimeline timeline(*m_editor.GetProject(), m_editor);
    timeline.CreateSlidePreviewEvents(*slide, 0, /*isFirst=*/true, /*isLast=*/true);
    start(timeline.TakeEvents(), from, to, /*wholeProject=*/false);
}

void EditorPreview::start(PreviewEventList events, double from, double to, bool wholeProject)
{
    // A running preview goes on undisturbed, and the new events are dropped.
    if (m_player.IsPlaying())
        return;
    try {
        // The two branches fail differently: an output that cannot be resumed shows an error and
        // nothing plays, while one that cannot be opened stays null and the preview runs without
        // sound.
        if (m_soundOut)
            Resume(*m_soundOut);
        else
            openSoundOut();
    } catch (const std::exception& exception) {
        return EditorHost::Get().ShowError(exception.what());
    }
    // Worked out once for each start; PlayVoice uses this value for the voices that follow.
    m_voiceGain = VolumeToGain(m_editor.GetProject()->ScaleVoiceVolume(1));
    m_player.StartPreview(std::move(events), from, to, wholeProject);
}

void EditorPreview::StopAtSpokenWord()
{
    if (!m_player.IsPlaying())
        return;
    const SlidePtr slide = m_editor.CurrentSlide();
    // A line of -1, for no slide or a time before the first line, leaves the caret where it is.
    if (const auto line = static_cast<int>(GetScriptAtPreviewTime(slide)); line >= 0) {
        const QlnScript& script = *slide->Scripts[line];
        KanteloModel::TokenInfo word;
        // The word is looked up by the time within the line: at 7.5 seconds, in a line that starts
        // at 6, it is the one at 1.5.
        slide->SetCaret({script.GetCharIndexAtTime(m_time - script.StartTime, word), line});
    }
    m_player.RequestStop();
}

std::int64_t EditorPreview::GetScriptAtPreviewTime(const SlidePtr& slide) const
{
    int line = slide ? slide->Scripts.Count() - 1 : -1;
    while (line >= 0 && slide->Scripts[line]->StartTime >= m_time)
        --line;
    return line;
}

void EditorPreview::SetSlidePreviewTime(double time)
{
    RequireGuiThread();
    m_time = time;
    if (const SlidePtr slide = m_editor.CurrentSlide()) {
        m_pictures.SetSlideTime(time);
        m_editor.PreviewPositionChanged.Fire(slide);
    }
}

// Walks the same list of shown slides as PlayAll, so both agree on where each slide starts. A
// slide owns its start but not its end: after one of 5 seconds, time 5 is 0 in the next. A time
// past the last slide changes nothing.
void EditorPreview::SetProjectPreviewTime(double time)
{
    RequireGuiThread();
    double slideStart = 0;
    for (const SlidePtr& slide : ListShownSlides(m_editor.GetProject())) {
        if (slideStart <= time && time < slideStart + slide->Duration) {
            // Has to come first, because SetSlidePreviewTime works on the editor's current slide.
            m_editor.SetCurrentSlide(slide);
            return SetSlidePreviewTime(time - slideStart);
        }
        slideStart += slide->Duration;
    }
}

void EditorPreview::NotifyPreviewStateChanged()
{
    RequireGuiThread();
    if (m_soundOut && !m_player.IsPlaying()) {
        // Forgotten so that CheckSound does not report a failed voice of a preview that is over.
        m_latestVoice.reset();
        m_soundOut->ClearPlayStreams();
        m_soundOut->ClearLoopPlayStreams();
        // What the output holds ahead is dropped too, or a stop would be heard only its latency later.
        m_soundOut->DropPending();
    }
    m_editor.PreviewStateChanged.Fire();
}

double EditorPreview::GetSoundLatency() const
{
    return m_soundOut ? Ostrel::ToSeconds(m_soundOut->GetLatency()) : 0;
}

// Works on a copy of the request, so the caller's keeps its own start time. Without a controller
// there is no voice, and the result is null.
PreviewOperator::Voice EditorPreview::SynthesizeVoice(const Property::Value& request, double offset)
{
    if (!m_controller)
        return nullptr;
    Property::Value fromOffset = request;
    fromOffset["start-time"] = offset;
    return m_controller->SynthesizeAsync(std::move(fromOffset));
}

// `voice` must not be null. It is remembered because synthesis runs on and may fail after this
// returns; CheckSound finds that out later.
void EditorPreview::PlayVoice(const Voice& voice)
{
    if (!m_soundOut)
        return;
    m_latestVoice = voice;
    voice->PlayStreamVoice(m_soundOut, m_voiceGain);
}

// Throws when the output cannot be resumed or the latest voice has failed, with a text meant for
// the user in both cases.
void EditorPreview::CheckSound()
{
    if (m_soundOut)
        Resume(*m_soundOut);
    if (m_latestVoice && m_latestVoice->GetState() == Ostrel::Kantelo::StreamResult::State::Failed)
        ZORLIN_THROW(InvalidOperationException(ExplainSynthesisFailure(m_latestVoice->GetError())));
}

void EditorPreview::PlaySE(const std::shared_ptr<AudioItem>& item, float gain)
{
    if (m_soundOut)
        item->Play(m_soundOut, gain);
}

}
