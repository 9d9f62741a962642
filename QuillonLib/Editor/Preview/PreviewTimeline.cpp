/*
 * Lays out the music, effects, voices and waits of slides as events on one time axis. Each call
 * for a slide adds events with absolute times: its music, its effect, its scripts, then its end
 * and perhaps a fade. They are sorted only when the list is taken, so calling in slide order
 * settles what comes first where two slides meet.
 */
#include "QuillonLib/Editor/Preview/PreviewTimeline.h"

#include "QuillonLib/Model/AudioItemSource.h"
#include "QuillonLib/Sounds/AudioItem.h"

namespace Quillon {

PreviewTimeline::PreviewTimeline(const QlnProject& project, const AudioItemSource& sounds)
    : m_project(project)
    , m_sounds(sounds)
{
}

void PreviewTimeline::CreateSlidePreviewEvents(const QlnSlide& slide, double startTime, bool isFirst, bool isLast)
{
    addOpeningMusic(slide, startTime, isFirst);
    addEffect(*slide.SE, startTime);
    // A muted block loses its effect and its wait along with its voice. A muted click still
    // passes, for the sake of its effect.
    for (const auto& script : slide.Scripts) {
        if (script->BlockType == QlnScriptBlockType::Click || !script->Mute)
            addScript(*script, startTime + script->StartTime);
    }

    const double endTime = startTime + slide.Duration;
    add<PreviewEmptyEvent>(endTime);
    if (isLast || !continuesMusicAfter(slide))
        add<PreviewBgmGradientEvent>(endTime - PreviewBgmGradientEvent::FadeSeconds);
}

PreviewEventList PreviewTimeline::TakeEvents()
{
    // The order of adding is not that of time: a fade, for one, is added after the slide's end
    // that it precedes.
    std::ranges::stable_sort(m_events, {}, &PreviewEvent::GetStartTime);
    return std::move(m_events);
}

void PreviewTimeline::addOpeningMusic(const QlnSlide& slide, double startTime, bool isFirst)
{
    if (slide.BgmMode == QlnBgmMode::Stop) {
        add<PreviewStopBgmEvent>(startTime);
    } else if (slide.BgmMode == QlnBgmMode::Start) {
        // A delay of 8 s on a slide of 5 s starts the music at the slide's end, not somewhere in
        // the next slide.
        addMusicOf(slide, startTime + std::min<double>(slide.BgmDelay, slide.Duration));
    } else if (isFirst) {
        // Music carried over from an earlier slide starts at once, without that slide's delay.
        if (const auto earlier = m_project.FindBgmSlide(slide.GetIndexInProject()))
            addMusicOf(*earlier, startTime);
    }
}

void PreviewTimeline::addMusicOf(const QlnSlide& slide, double time)
{
    if (const auto item = m_sounds.FindBgmItem(slide.BgmItem))
        add<PreviewStartBgmEvent>(time, item->GetExpandedPath(), m_project.ScaleBgmVolume(slide.BgmVolume));
}

bool PreviewTimeline::addEffect(const QlnSeBase& effect, double time)
{
    const auto item = effect.GetState() == QlnSeState::Found ? m_sounds.FindAudioItem(effect) : nullptr;
    if (item)
        add<PreviewPlaySEEvent>(time, item, m_project.ScaleSeVolume(effect.Volume));
    return item != nullptr;
}

void PreviewTimeline::addScript(const QlnScript& script, double time)
{
    // For a script at 2 s whose effect is waited for 1.5 s, effect and wait start at 2 s and the
    // voice at 3.5 s. An effect that was left out is not waited for.
    if (addEffect(*script.SE, time) && script.SE->WaitType == QlnWaitType::WaitForEnd) {
        add<PreviewWaitEvent>(time, script.SE->GetWaitedDuration());
        time += script.SE->GetWaitedDuration();
    }
    if (script.BlockType == QlnScriptBlockType::Speech)
        add<PreviewPlayVoiceEvent>(time, script.VoiceDuration, script.CreateTtsRequest());
    else if (script.BlockType == QlnScriptBlockType::Wait)
        add<PreviewWaitEvent>(time, script.WaitTime);
}

bool PreviewTimeline::continuesMusicAfter(const QlnSlide& slide) const
{
    const auto& slides = m_project.Slides;
    // Hidden slides are passed over. With no visible slide left the answer is false, and the music
    // fades.
    const auto next
        = std::ranges::find_if_not(slides.begin() + slide.GetIndexInProject() + 1, slides.end(), &QlnSlide::IsHidden);
    return next != slides.end() && (*next)->BgmMode != QlnBgmMode::Stop && (*next)->BgmMode != QlnBgmMode::Start;
}

}
