#include "QuillonLib/Capture/StepPlayer.h"

#include "Ostrel/Sound/MediaTime.h"
#include "QuillonLib/Model/RecordingTimes.h"
#include "QuillonLib/Sounds/AudioItem.h"
#include "QuillonLib/Sounds/Volume.h"
#include "ZorlinCore/Files/MemoryStream.h"
#include "ZorlinCore/Threads/GuiThread.h"
#include "ZorlinCore/Threads/ProgressInfo.h"

#include <algorithm>
#include <span>
#include <thread>

namespace Quillon {

using namespace std::chrono_literals;
using namespace Zorlin;
using std::chrono::milliseconds;

namespace {

using RecordingTimes::ClickSettling;
using RecordingTimes::ShortestWait;
using RecordingTimes::WaitMargin;
/// So that a wait sees a cancellation soon and ends close to its time.
using RecordingTimes::LongestWaitSleep;
/// The delay of the music sleeps at least this long at a time: while the recording is held its clock stands still, and
/// a delay that is just short of its end must not look at it every millisecond.
constexpr milliseconds ShortestDelaySleep = 10ms;

/// A wait or a delay longer than this (some seven thousand years) lasts as long, until it is cancelled: a point of the
/// media clock that far ahead, and a count of milliseconds for it, are still in their ranges.
constexpr milliseconds LongestWait = std::chrono::floor<milliseconds>(Ostrel::MediaTime::max() / 4);

milliseconds ToMilliseconds(double seconds)
{
    const double count = std::chrono::duration<double, std::milli>(std::chrono::duration<double>(seconds)).count();
    if (!(count > 0))
        return milliseconds::zero();
    if (count >= static_cast<double>(LongestWait.count()))
        return LongestWait;
    return milliseconds(static_cast<int64_t>(count));
}

milliseconds GetWaitingTime(const AutoCaptureOperation& step)
{
    return ToMilliseconds(step.Duration) + WaitMargin;
}

void Stamp(AutoCaptureOperation& step)
{
    step.Timestamp = Ostrel::ToMilliseconds(Ostrel::MediaNow());
}

}

StepPlayer::StepPlayer(const std::shared_ptr<AutoCaptureOperator>& captureOperator, const ProgressInfo& progress,
    std::shared_ptr<const VideoClock> clock)
    : m_operator(*captureOperator)
    , m_weakOperator(captureOperator)
    , m_progress(progress)
    , m_clock(clock ? std::move(clock) : std::make_shared<VideoClock>())
{
}

void StepPlayer::wait(milliseconds duration) const
{
    const auto start = Ostrel::MediaNow();
    for (Ostrel::MediaTime elapsed{}; elapsed <= duration && !m_progress.IsCanceled();
         elapsed = Ostrel::MediaNow() - start)
        std::this_thread::sleep_for(std::min(std::chrono::floor<milliseconds>(elapsed), LongestWaitSleep));
}

void StepPlayer::Visit(AutoCaptureOperationClick& step)
{
    Stamp(step);
    m_hasClicked = true;
    wait(ClickSettling);
    m_operator.NextSlide();
}

void StepPlayer::Visit(AutoCaptureOperationWait& step)
{
    // A wait of none from the script takes the shortest wait, as the estimate counts it; what is left of one that the
    // music's fade shortened is only the rest of the time that the estimate gave it.
    wait(step.IsShortened ? GetWaitingTime(step) : std::max(GetWaitingTime(step), ShortestWait));
    Stamp(step);
}

void StepPlayer::Visit(AutoCaptureOperationMinimumWait& step)
{
    wait(GetWaitingTime(step));
    Stamp(step);
}

void StepPlayer::Visit(AutoCaptureOperationPlayVoice& step)
{
    if (step.Stream) {
        m_operator.PlayVoice(step.Stream, VolumeToGain(step.Volume));
    } else if (step.Samples) {
        const auto bytes = std::as_bytes(std::span(*step.Samples));
        MemoryStream samples(bytes.data(), bytes.size());
        m_operator.PlayVoiceSamples(samples, bytes.size(), VolumeToGain(step.Volume));
    }
    wait(GetWaitingTime(step));
    Stamp(step);
}

void StepPlayer::Visit(AutoCaptureOperationPlaySE& step)
{
    Stamp(step);
    if (step.Item)
        m_operator.PlaySE(step.Item, VolumeToGain(step.Volume));
    if (step.Duration > 0)
        wait(GetWaitingTime(step));
}

void StepPlayer::Visit(AutoCaptureOperationStartBgm& step)
{
    Stamp(step);
    if (!step.Item)
        return;
    // The operator is locked on the GUI thread only, so that it is never destroyed on another.
    const auto start = [weak = m_weakOperator, file = step.Item->GetExpandedPath(), gain = VolumeToGain(step.Volume)] {
        if (const auto captureOperator = weak.lock())
            captureOperator->StartBGM(file, gain);
    };
    // While the recording is held the delay stands still, so that the music begins where the video expects it.
    const auto videoNow = [clock = m_clock] { return clock->ToNearestVideoTime(Ostrel::MediaNow()); };
    const Ostrel::MediaTime shown = m_slideShownAt.value_or(videoNow());
    m_musicDelays.emplace_back([due = shown + ToMilliseconds(step.Delay), videoNow, start](const Thread* thread) {
        for (Ostrel::MediaTime now = videoNow(); now < due; now = videoNow()) {
            if (thread->WaitForStop(std::max(std::chrono::ceil<milliseconds>(due - now), ShortestDelaySleep).count()))
                return;
        }
        GuiThread::Post(start);
    });
}

void StepPlayer::Visit(AutoCaptureOperationStopBgm& step)
{
    m_operator.StopBGM();
    Stamp(step);
}

void StepPlayer::Visit(AutoCaptureOperationBgmGradient& step)
{
    if (step.Duration > 0) {
        m_operator.SetBgmGradient(step.Rate);
        wait(std::max(GetWaitingTime(step), ShortestWait));
    }
    Stamp(step);
}

void StepPlayer::Visit(AutoCaptureOperationIndex& step)
{
    Stamp(step);
    // The recording begins on the first slide, which the video shows from its start however long the recording took
    // to reach this step. A later slide is shown once its click is over, just before this step.
    m_slideShownAt = m_hasClicked ? m_clock->ToNearestVideoTime(Ostrel::MediaNow()) : Ostrel::MediaTime::zero();
}

void StepPlayer::Visit(AutoCaptureOperationCheckPostion& step)
{
    m_operator.CheckSlidePosition(step.Slide, step.ClickIndex);
    Stamp(step);
}

}
