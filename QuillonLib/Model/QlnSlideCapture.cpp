// A slide's steps in a recording.
#include "QuillonLib/Model/QlnSlide.h"

#include "QuillonLib/Base/Preconditions.h"
#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Model/AudioItemSource.h"
#include "QuillonLib/Model/CaptureLabels.h"
#include "QuillonLib/Model/ModelEnvironment.h"
#include "QuillonLib/Model/QlnProject.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"

namespace Quillon {

using namespace Zorlin;
using namespace PptObjects;

namespace {

// Thrown by addNarration when the blocks hold more click markers than there are triggered effect
// sets.
constexpr StringRef QM_ClickNumIsNotMatched = "セリフのテキストとスライドのクリック数が一致していません";

/// What the two scripts of a slide share: the list of steps, and the count of its clicks.
class StepList {
public:
    // The snapshot is kept by reference and must outlive the list. The slide number counts from 1
    // and goes into the position checks.
    StepList(const PptSlide& snapshot, int slideNumber)
        : m_snapshot(snapshot)
        , m_slideNumber(slideNumber)
    {
    }

    template <typename Step>
    Step& Add(QlnVideoLogType logType, StringRef label, double duration = 0)
    {
        // The cast is exact because the step was created as a Step just here. The returned
        // reference stays valid while the list grows, since the list holds pointers, so callers
        // can fill in further fields afterwards.
        return static_cast<Step&>(
            *Steps.emplace_back(std::make_shared<Step>(m_snapshot.Name, logType, label, duration)));
    }

    void AddTransitionWait(float seconds)
    {
        Add<AutoCaptureOperationWait>(QlnVideoLogType::EndTransition, CaptureLabels::Transition, seconds);
    }

    void AddEffectWait(float seconds)
    {
        Add<AutoCaptureOperationWait>(QlnVideoLogType::EndEffect, CaptureLabels::EffectWait, seconds);
    }

    void AddNextSlide() { Add<AutoCaptureOperationClick>(QlnVideoLogType::NextSlide, CaptureLabels::NextSlide); }

    void AddPositionCheck()
    {
        // The check records the current value of Clicks, so a caller must count a click before
        // asking for its check. After the second effect click, ClickIndex is 2.
        auto& check = Add<AutoCaptureOperationCheckPostion>(QlnVideoLogType::Check, CaptureLabels::CheckPosition);
        check.Slide = m_slideNumber;
        check.ClickIndex = Clicks;
    }

    /// For how long a slide that advances by itself would stay after the steps so far.
    double GetTimeUntilAdvance() const
    {
        // With an advance time of 10 seconds and steps that add up to 7.5, the answer is 2.5. It
        // is negative when the steps take longer, and 0 for a slide that does not advance by
        // itself, so callers act only on a positive result.
        double elapsed = 0;
        for (const auto& step : Steps)
            elapsed += step->Duration;
        const auto advanceTime = m_snapshot.GetAutoAdvanceTime();
        return advanceTime ? *advanceTime - elapsed : 0;
    }

    AutoCaptureScript Steps;
    // Counts the clicks that trigger effects. Add does not raise it, so whoever adds such a click
    // must; the click to the next slide is left out.
    int Clicks = 0;

private:
    const PptSlide& m_snapshot;
    int m_slideNumber;
};

void addPreviewEffects(StepList& list, const QlnSlide::EffectSet& set, const PptSlide& snapshot, float interval)
{
    // A set with any other trigger, such as the None of an empty first set, adds no step at all.
    const float duration = set.GetDuration();
    const PptTrigger trigger = set.GetTrigger();
    if (trigger == PptTrigger::OnPageClick) {
        list.Add<AutoCaptureOperationClick>(QlnVideoLogType::NextEffect, CaptureLabels::NextEffect);
        ++list.Clicks;
        list.AddEffectWait(duration + interval);
        list.AddPositionCheck();
    } else if (trigger == PptTrigger::WithPrevious || trigger == PptTrigger::AfterPrevious) {
        // A set without playing time still gets a wait of one interval if the slide has an entry
        // effect for its transition.
        if (duration > 0 || (snapshot.Transision && snapshot.Transision->EntryEffect != PptEntryEffect::None))
            list.AddEffectWait(duration + interval);
    }
}

class VoiceScriptBuilder {
public:
    VoiceScriptBuilder(const QlnSlide& slide, const QlnProject& project, const AudioItemSource& sounds)
        : m_slide(slide)
        , m_project(project)
        , m_sounds(sounds)
        , m_index(slide.GetIndexInProject())
        , m_list(*slide.PptSlide, m_index + 1)
    {
    }

    AutoCaptureScript Build()
    {
        addIndex();
        addMusicStart();
        addTransition();
        m_list.AddPositionCheck();
        addNarration();
        // This sums up the steps so far, so it must follow the narration and precede the fade,
        // which needs the final length of the slide.
        if (const double rest = m_list.GetTimeUntilAdvance(); rest > 0)
            m_list.AddEffectWait(static_cast<float>(rest));
        if (doesMusicEnd()) {
            insertMusicFade();
            addMusicStop();
        }
        // A click after the last shown slide would end the show, and the video with a black screen.
        if (m_project.FindNextShownSlide(m_index))
            m_list.AddNextSlide();
        // The steps are moved out, so a builder is good for one Build.
        return std::move(m_list.Steps);
    }

private:
    String getTitle() const
    {
        // Without a title the first speech block stands in, with its line breaks removed. This
        // reads BlockType, so the blocks must have been classified before.
        if (String title = QlnSlide::GetTitleText(m_slide.PptSlide->Shapes); !title.IsEmpty())
            return title;
        const auto speech = std::ranges::find(m_slide.Scripts, QlnScriptBlockType::Speech, &QlnScript::BlockType);
        return speech == m_slide.Scripts.end() ? String() : (*speech)->Text.Replace("\r", "").Replace("\n", "");
    }

    void addIndex()
    {
        auto& index = m_list.Add<AutoCaptureOperationIndex>(QlnVideoLogType::Title, "");
        index.LogText = getTitle();
        index.Index = m_index + 1;
    }

    void addMusicStart()
    {
        // Continue, and any number outside the enum, passes both tests without adding a step, and
        // music that is already playing is left alone.
        if (m_slide.BgmMode == QlnBgmMode::Stop)
            addMusicStop();
        if (m_slide.BgmMode != QlnBgmMode::Start)
            return;
        if (auto item = m_sounds.FindBgmItem(m_slide.BgmItem)) {
            auto& start = m_list.Add<AutoCaptureOperationStartBgm>(QlnVideoLogType::BGM, CaptureLabels::StartBgm);
            start.Item = std::move(item);
            start.Volume = m_project.ScaleBgmVolume(m_slide.BgmVolume);
            // A delay of 8 seconds on a slide that lasts 5 is cut to 5.
            start.Delay = static_cast<float>(std::min<double>(m_slide.BgmDelay, m_slide.Duration));
        }
    }

    void addMusicStop() { m_list.Add<AutoCaptureOperationStopBgm>(QlnVideoLogType::BGM, CaptureLabels::StopBgm); }

    /// Answers the seconds for which the sound is waited for.
    double addSoundEffect(const QlnSeBase& effect)
    {
        // A sound that is not found adds no step and no waiting time.
        auto item = effect.GetState() == QlnSeState::Found ? m_sounds.FindAudioItem(effect) : nullptr;
        if (!item)
            return 0;
        auto& play = m_list.Add<AutoCaptureOperationPlaySE>(QlnVideoLogType::SE, CaptureLabels::SoundEffect);
        // Only a sound with WaitForEnd holds up the steps after it. For the others Duration stays
        // 0, and the next step begins while they play.
        if (effect.WaitType == QlnWaitType::WaitForEnd)
            play.Duration = std::max(m_sounds.GetAudioItemLength(*item), 0.0);
        play.Item = std::move(item);
        play.Volume = m_project.ScaleSeVolume(effect.Volume);
        return play.Duration;
    }

    // The transition runs while the slide's sound plays.
    void addTransition()
    {
        // With a transition of 2 seconds and a sound waited for 1.5, a wait of 0.5 remains; a
        // sound of 3 seconds leaves none.
        const double rest = m_slide.PptSlide->GetTransitionTime() - addSoundEffect(*m_slide.SE);
        if (rest > 0)
            m_list.AddTransitionWait(static_cast<float>(rest));
    }

    // The effects run while the narration plays, and must be over before the next click.
    void addNarration()
    {
        const List<QlnSlide::EffectSet> sets = QlnSlide::CreateEffectSets(m_slide.PptSlide);
        // The first set plays without a click, so its time runs from the start of the narration.
        // CreateEffectSets supplies this set even when it is empty, which front() relies on.
        double effectTimeLeft = sets.front().GetDuration();
        for (const auto& script : m_slide.Scripts) {
            const bool isClick = script->BlockType == QlnScriptBlockType::Click;
            // A muted block is dropped together with its sound. A muted click stays, because the
            // effect sets behind it would otherwise never be triggered.
            if (script->Mute && !isClick)
                continue;
            addSoundEffect(*script->SE);

            const auto step = script->CreateCaptureOperation();
            if (!isClick) {
                m_list.Steps.Add(step);
                // Effects of 3 seconds under a narration of 2 leave 1 second to wait. The value
                // goes below zero when the narration is longer, and addMinimumWait then adds
                // nothing.
                effectTimeLeft -= step->Duration;
                continue;
            }
            // Set 0 needs no click, so three sets allow two clicks and the third one throws. The
            // test also keeps the index into sets below within range.
            if (++m_list.Clicks >= sets.Count())
                ZORLIN_THROW(InvalidOperationException(QM_ClickNumIsNotMatched));
            addMinimumWait(effectTimeLeft);
            m_list.Steps.Add(step);
            m_list.AddPositionCheck();
            effectTimeLeft = sets[m_list.Clicks].GetDuration();
        }
        // The effects of the last click also get their remaining time before the slide is left.
        addMinimumWait(effectTimeLeft);
    }

    void addMinimumWait(double seconds)
    {
        if (seconds > 0)
            m_list.Add<AutoCaptureOperationMinimumWait>(QlnVideoLogType::EndEffect, "", seconds);
    }

    bool doesMusicEnd() const
    {
        // Without music that is playing here and can be found, there is nothing to fade out or
        // stop.
        const auto musicSlide = m_project.FindBgmSlide(m_index);
        if (!musicSlide || !m_sounds.FindBgmItem(musicSlide->BgmItem))
            return false;
        const auto next = m_project.FindNextShownSlide(m_index);
        // Music ends with the last shown slide, or when the next shown one stops it or starts its
        // own. Any other mode lets it play on.
        return !next || next->BgmMode == QlnBgmMode::Stop || next->BgmMode == QlnBgmMode::Start;
    }

    // The fade starts one second before the end of the steps, and takes its time from the step that it interrupts.
    void insertMusicFade()
    {
        constexpr float fadeTime = 1;

        float rest = fadeTime;
        // Walks back until a step can hold what is left of the fade. With final steps of 5, 0.4
        // and 0 seconds, the last two leave 0.6, which the step of 5 gives up, and a fade of 0.6
        // is placed after it. Steps that add up to less than one second get no fade.
        for (int i = m_list.Steps.Count() - 1; i >= 0; --i) {
            AutoCaptureOperation& step = *m_list.Steps[i];
            if (step.Duration < rest) {
                rest -= static_cast<float>(step.Duration);
                continue;
            }
            step.ConsumeDuration(rest);
            const auto fade = std::make_shared<AutoCaptureOperationBgmGradient>(
                m_slide.PptSlide->Name, QlnVideoLogType::BGM, CaptureLabels::FadeBgm, rest);
            // The rate follows from the whole fadeTime, even when the fade step itself is shorter.
            fade->Rate = -1 / fadeTime;
            m_list.Steps.Insert(i + 1, fade);
            return;
        }
    }

    const QlnSlide& m_slide;
    const QlnProject& m_project;
    const AudioItemSource& m_sounds;
    int m_index;
    StepList m_list;
};

// Both entry points call this first, because the code after it dereferences PptSlide unchecked.
void requireRecordable(const QlnSlide& slide)
{
    // Predictions reach the blocks on the GUI thread at any time.
    RequireGuiThread();
    if (!slide.PptSlide)
        ZORLIN_THROW(InvalidOperationException("PptSlide is empty"));
}

}

AutoCaptureScript QlnSlide::CreateCaptureOperation(String& log)
{
    requireRecordable(*this);
    const float interval = ModelEnvironment::Get().GetPreferences().GetPreviewCaptureMinInterval();
    // A slide without a project is numbered -1.
    const int number = Owner.expired() ? -1 : GetIndexInProject() + 1;
    const float transition = PptSlide->GetTransitionTime();

    log += "--------------------------------------------\n";
    log += String::Format("スライド {}\nトランジション時間 {:.2f}秒\n", number, transition);
    StepList list(*PptSlide, number);
    // The interval is added to the transition time, so a slide without a transition gets a wait
    // too.
    list.AddTransitionWait(interval + transition);
    list.AddPositionCheck();

    for (const EffectSet& set : CreateEffectSets(PptSlide)) {
        log += String::Format("エフェクトセット {:.2f}秒: エフェクト数{} {}\n", set.GetDuration(), set.Effects.size(),
            set.IsClick() ? "Click" : "");
        addPreviewEffects(list, set, *PptSlide, interval);
    }

    // The steps so far already include their intervals. With an advance time of 10 seconds, steps
    // of 6 and an interval of 0.5, the wait is 4.5.
    if (const double rest = list.GetTimeUntilAdvance(); rest > 0) {
        list.AddEffectWait(static_cast<float>(rest + interval));
        log += String::Format("ページ切り替え待ち {:.2f}秒\n", list.Steps.back()->Duration);
    }
    list.AddNextSlide();
    // Steps is a member of a local object, so without the move the list would be copied.
    return std::move(list.Steps);
}

AutoCaptureScript QlnSlide::CreateCaptureOperationWithVoice(const AudioItemSource& sounds)
{
    requireRecordable(*this);
    // The lock keeps the project alive while the builder works with a plain reference to it.
    const auto project = Owner.lock();
    if (!project)
        ZORLIN_THROW(InvalidOperationException("Owner(Project) is empty"));

    // The builder decides by BlockType what is a click and what is speech, so the types must be up
    // to date before it runs.
    classify(Scripts);
    return VoiceScriptBuilder(*this, *project, sounds).Build();
}

}
