// A slide's own time line, and its place in the preview video.
#include "QuillonLib/Model/QlnSlide.h"

#include "QuillonLib/Base/Preconditions.h"
#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Model/ModelEnvironment.h"
#include "QuillonLib/Model/QlnNotifiers.h"
#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Model/RecordingTimes.h"
#include "QuillonLib/Model/VideoFrameSource.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Graphics/Bitmap32.h"
#include "ZorlinCore/Threads/GuiThread.h"

namespace Quillon {

using namespace Zorlin;
using namespace PptObjects;

namespace {

/// The lines from one click marker to the next, and the log entries between which the video shows them.
struct ScriptBlock {
    QlnScriptList Scripts;
    double NarrationTime = 0;
    const QlnVideoLog* StartLog = nullptr;
    // Stays null when the log ran out before the group's end. StartLog may be set even then, so
    // this is the field that buildTimeMap tests.
    const QlnVideoLog* EndLog = nullptr;
};

// Seconds that one effect takes with its repeats and delay: 2 s played 3 times after a delay of 1
// s give 2 * 3 + 1 = 7.
float estimateEffectTime(const PptEffectInfo& effect)
{
    constexpr float endlessEffectTime = 0.5f;

    // An endless effect is stored as an infinity or the largest float. Taken as it is, it would
    // make the slide's Duration endless too.
    float seconds
        = std::abs(effect.Duration) >= std::numeric_limits<float>::max() ? endlessEffectTime : effect.Duration;
    // A media shape's own length counts as nothing, but a delay before it is still added below.
    if (const auto shape = effect.TargetShape.lock(); shape && shape->IsMedia())
        seconds = 0;
    if (effect.RepeatCount > 0)
        seconds *= static_cast<float>(effect.RepeatCount);
    if (!std::isinf(effect.TriggerDelayTime))
        seconds += effect.TriggerDelayTime;
    return seconds;
}

List<ScriptBlock> groupByClicks(const QlnScriptList& scripts)
{
    // Starts with one group for the lines before the first click, so the result is never empty and
    // n click markers give n + 1 groups.
    List<ScriptBlock> groups(1);
    for (const auto& script : scripts) {
        // The marker itself becomes the first line of the group that it opens.
        if (script->BlockType == QlnScriptBlockType::Click)
            groups.emplace_back();
        groups.back().Scripts.Add(script);
    }
    return groups;
}

// Each group lasts as long as the longer of its narration and its animation. Answers the end of the last one.
double layOut(List<ScriptBlock>& groups, const List<QlnSlide::EffectSet>& sets, double time)
{
    for (int i = 0; i < groups.Count(); ++i) {
        for (const auto& script : groups[i].Scripts) {
            const double duration = script->EstimatedDuration();
            script->StartTime = time;
            time += duration;
            groups[i].NarrationTime += duration;
        }
        // Narration of 3 s under an animation of 5 s adds 2 s here, so the next group starts 5 s
        // after this one. There may be fewer sets than groups, hence the index check.
        if (sets.IsValidIndex(i) && sets[i].GetDuration() > groups[i].NarrationTime)
            time += sets[i].GetDuration() - groups[i].NarrationTime;
    }
    return time;
}

// Throws when the log runs out; the groups paired until then keep their entries.
void pairWithLog(List<ScriptBlock>& groups, const List<std::shared_ptr<QlnVideoLog>>& log)
{
    auto cursor = log.begin();
    const auto takeNext = [&] {
        // The end of an effect is no border between groups, so such entries are passed over.
        while (cursor != log.end() && (*cursor)->LogType == QlnVideoLogType::EndEffect)
            ++cursor;
        if (cursor == log.end())
            ZORLIN_THROW(InvalidOperationException("Log is end"));
        return (cursor++)->get();
    };

    const QlnVideoLog* current = takeNext();
    for (ScriptBlock& group : groups) {
        group.StartLog = current;
        // The entry that ends one group also starts the next, so n groups use n + 1 entries.
        group.EndLog = current = takeNext();
    }
}

List<QlnSlide::TimePoint> buildTimeMap(const QlnSlide& slide, const List<ScriptBlock>& groups)
{
    // The transition is the stretch of video before the first entry.
    const double transition = slide.PptSlide->GetTransitionTime();
    // Needs at least one log entry; UpdateTimestamps checks that before it calls.
    const double firstEntry = slide.VideoLogs.front()->Time;
    List<QlnSlide::TimePoint> map{{0, firstEntry - transition}, {transition, firstEntry}};

    for (const ScriptBlock& group : groups) {
        if (group.Scripts.IsEmpty() || !group.EndLog)
            continue;
        const double start = group.Scripts.front()->StartTime;
        const double recordedTime = group.EndLog->Time - group.StartLog->Time;
        map.Add({start, group.StartLog->Time});
        // While the recording runs, slide and video advance at the same rate. A group at 10 s with
        // 4 s of narration, recorded from 20 s to 23 s, gives the points (10, 20), (13, 23) and,
        // for the held frame, (14, 23).
        map.Add({start + recordedTime, group.EndLog->Time});
        // The video holds the group's last frame while the narration goes on.
        if (recordedTime <= group.NarrationTime)
            map.Add({start + group.NarrationTime, group.EndLog->Time});
    }

    // The larger of the two times keeps this last point from falling before the one added ahead of
    // it.
    map.Add({std::max(map.back().SlideTime, slide.Duration), slide.VideoLogs.back()->Time});
    return map;
}

std::optional<double> interpolate(const List<QlnSlide::TimePoint>& map, double time)
{
    // buildTimeMap gives at least three points, so fewer mean that no map was built.
    if (map.size() < 3)
        return std::nullopt;
    if (time <= map.front().SlideTime)
        return map.front().VideoTime;
    if (time >= map.back().SlideTime)
        return map.back().VideoTime;

    // The strict upper bound passes over stretches of no length, so the division below never has a
    // zero divisor.
    const auto from = std::ranges::adjacent_find(
        map, [&](const auto& start, const auto& end) { return start.SlideTime <= time && time < end.SlideTime; });
    if (from == map.end())
        return std::nullopt;
    const auto to = std::next(from);
    // Between (10, 20) and (13, 23), a time of 11.5 has the weight 0.5 and gives 21.5.
    const double weight = (time - from->SlideTime) / (to->SlideTime - from->SlideTime);
    const double videoTime = (1 - weight) * from->VideoTime + weight * to->VideoTime;
    return videoTime > to->VideoTime ? to->VideoTime : std::max(videoTime, from->VideoTime);
}

Ptr<Bitmap32> readThumbnail(VideoFrameSource& reader, double videoTime)
{
    Bitmap32 frame;
    reader.ReadFrame(frame, videoTime);

    auto thumbnail = MakePtr<Bitmap32>(reader.GetDisplaySize());
    thumbnail->CopyBitmap(frame, {0, 0});
    thumbnail->PremultiplyAlpha();
    return thumbnail;
}

}

float QlnSlide::EffectSet::GetDuration() const
{
    float finished = 0;
    float running = 0;
    for (const auto& effect : Effects) {
        const float seconds = estimateEffectTime(*effect);
        // An effect that starts a new batch closes the one before, whose longest effect is in
        // running. A click effect of 2 s, one of 3 s with it and one of 1 s after them give 3 + 1
        // = 4.
        if (effect->Trigger == PptTrigger::OnPageClick || effect->Trigger == PptTrigger::AfterPrevious)
            finished += std::exchange(running, seconds);
        else if (effect->Trigger == PptTrigger::WithPrevious)
            running = std::max(running, seconds);
    }
    // No later effect closes the last batch, so it is added here.
    return finished + running;
}

void QlnSlide::UpdateTimestamps()
{
    if (!PptSlide)
        return;
    const float showAnswer = ModelEnvironment::Get().GetPreferences().GetEstimatedCaptureClickTime();

    // Must come before the grouping, which reads each line's BlockType.
    classify(Scripts);
    List<ScriptBlock> groups = groupByClicks(Scripts);
    const List<EffectSet> sets = CreateEffectSets(PptSlide);
    // The first line waits for the longer of the transition and the waited part of the slide's
    // sound. This also writes each line's StartTime, which buildTimeMap reads.
    Duration = layOut(groups, sets, std::max<double>(PptSlide->GetTransitionTime(), SE->GetWaitedDuration()));

    // Cleared first, so that a slide that cannot be mapped does not keep an outdated map;
    // GetVideoTime then falls back to the first log entry.
    TimeMap.clear();
    const bool canMap = groups.size() == sets.size() && !VideoLogs.IsEmpty();
    // One group stands before the first click, so the groups less one are the click markers, which
    // must agree with the slide's click count.
    if (canMap && groups.Count() - 1 != GetClickCount()) {
        ZORLIN_WARNING(String::Format("Invalid log seeking: the count of videoLogs and scriptBlocks are not matched. "
                                      "videoLogs {}, scriptBlocks {}",
            VideoLogs.size(), groups.size()));
    } else if (canMap) {
        try {
            pairWithLog(groups, VideoLogs);
        } catch (const InvalidOperationException& exception) {
            // A log that ends early is not fatal: the map below is still built from the groups
            // paired so far.
            ZORLIN_LOG_EXCEPTION(exception);
        }
        TimeMap = buildTimeMap(*this, groups);
    }

    // Duration grows from here on, after the map was built. GetVideoTime answers the map's last
    // video time for slide times beyond its end.
    if (const auto advanceTime = PptSlide->GetAutoAdvanceTime())
        Duration = std::max<double>(Duration, *advanceTime);
    // The click that leaves the slide is held and settles as every other click does, once the lines know their kinds.
    const auto project = Owner.lock();
    Duration += RecordingTimes::EstimateClickSeconds(
        showAnswer, project ? project->GetClickHold() : std::chrono::milliseconds::zero());
}

double QlnSlide::GetVideoTime(double slideTime) const
{
    return interpolate(TimeMap, slideTime).value_or(VideoLogs.IsEmpty() ? 0 : VideoLogs.front()->Time);
}

// Without a log there is no time, and UpdateThumbnails then leaves the thumbnail as it is.
std::optional<double> QlnSlide::GetThumbnailTime() const
{
    return VideoLogs.IsEmpty() ? std::nullopt : std::optional(VideoLogs.back()->Time);
}

void QlnSlide::UpdateThumbnails(const std::shared_ptr<VideoFrameSource>& videoReader)
{
    UpdateThumbnails(videoReader, GetThumbnailTime());
}

void QlnSlide::UpdateThumbnails(const std::shared_ptr<VideoFrameSource>& videoReader, std::optional<double> videoTime)
{
    if (!videoReader)
        ZORLIN_THROW(InvalidArgumentException("videoReader is null"));
    if (!videoTime)
        return;
    // A frame that cannot be read is logged and does not reach the caller, unlike a null reader,
    // which throws above.
    try {
        // A Ptr's count is not atomic, so copies of the call must share one Ptr, which only the GUI thread touches.
        const auto thumbnail = std::make_shared<Ptr<Bitmap32>>(readThumbnail(*videoReader, *videoTime));
        // The captured pointer keeps the slide alive until the GUI thread has run the call; the
        // slide must therefore be owned by a shared_ptr.
        GuiThread::Post([slide = shared_from_this(), thumbnail] { slide->SetThumbnail(std::move(*thumbnail)); });
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

void QlnSlide::SetThumbnail(Ptr<Bitmap32> bitmap)
{
    RequireGuiThread();
    if (assign(Thumbnail, bitmap))
        Notify<SlideThumbnailUpdatedNotifier>(shared_from_this());
}

}
