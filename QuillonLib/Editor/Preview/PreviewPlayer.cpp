#include "QuillonLib/Editor/Preview/PreviewPlayer.h"

#include "QuillonLib/Editor/EditorHost.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinCore/Threads/GuiThread.h"

#include <chrono>
#include <deque>
#include <limits>
#include <span>

namespace Quillon {

using namespace Zorlin;

namespace {

constexpr std::chrono::milliseconds PollPeriod(10);
// In seconds.
constexpr double SoundCheckPeriod = 0.25;
constexpr double PrepareAheadWindow = 2;
constexpr double OpeningWindow = 1;
constexpr double FirstReportOffset = 0.01;
constexpr double Unbounded = std::numeric_limits<double>::infinity();

void SpanMusicEvents(const PreviewEventList& events)
{
    double nextChange = events.IsEmpty() ? 0 : events.back()->GetStartTime();
    for (auto event = events.rbegin(); event != events.rend(); ++event) {
        if (auto* music = dynamic_cast<PreviewBgmEvent*>(event->get()))
            music->SetDuration(std::exchange(nextChange, music->GetStartTime()) - music->GetStartTime());
    }
}

}

// One preview, from its preparation to its end. It lives on the player's thread.
class PreviewPlayer::Run {
public:
    struct Range {
        double StartTime;
        double EndTime;
        bool IsWholeProject;
        /// How long after it is started a sound is heard, in seconds.
        double SoundLatency;
    };

    Run(PreviewPlayer& player, PreviewEventList events, Range range, std::stop_token shutdown)
        : m_player(player)
        , m_operator(player.m_operator)
        , m_events(std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()))
        , m_range(range)
        , m_shutdown(std::move(shutdown))
    {
    }

    void ReportStart() const { reportTime(m_range.StartTime + FirstReportOffset); }

    // Throws when one of them fails.
    void WaitForOpeningEvents()
    {
        const auto opening = prepare(m_range.StartTime, OpeningWindow);
        while (!isStopped() && !std::ranges::all_of(opening, &PreviewEvent::IsReady))
            std::this_thread::sleep_for(PollPeriod);
    }

    void Play()
    {
        m_clockStart = std::chrono::steady_clock::now();
        bool hasStartedAny = false;
        // An event is dropped as soon as it is dealt with, and its samples with it.
        for (; !m_events.empty(); m_events.pop_front()) {
            PreviewEvent& event = *m_events.front();
            if (now() > event.GetEndTime())
                continue;
            if (!waitUntil(event.GetStartTime()))
                break;
            event.Start(m_operator, now());
            hasStartedAny = true;
        }
        // What was started last is still on its way to be heard, and the time shown follows it there.
        m_events.clear();
        if (hasStartedAny)
            waitUntil(std::min(now(), m_range.EndTime) + m_range.SoundLatency, Unbounded);
    }

private:
    bool isStopped() const { return m_player.m_isStopRequested || m_shutdown.stop_requested(); }

    double now() const
    {
        return m_range.StartTime
            + std::chrono::duration<double>(std::chrono::steady_clock::now() - m_clockStart).count();
    }

    // Prepares the events that last at `time` or start within `window` of it, and answers them.
    std::vector<PreviewEvent*> prepare(double time, double window)
    {
        std::vector<PreviewEvent*> prepared;
        for (const auto& event : m_events) {
            if (event->GetStartTime() > time + window || isStopped())
                break;
            if (time < event->GetEndTime())
                prepared.emplace_back(event.get())->Prepare(m_operator, time);
        }
        return prepared;
    }

    // False when the preview is stopped or reaches `end` before.
    bool waitUntil(double time, std::optional<double> end = {})
    {
        while (true) {
            prepare(now(), PrepareAheadWindow);
            const double current = now();
            if (isStopped() || current >= end.value_or(m_range.EndTime))
                return false;
            if (current >= time)
                return true;
            checkSound(current);
            // A sound started now is heard only later, so the time shown is that of what is being heard.
            reportTime(std::max(m_range.StartTime, current - m_range.SoundLatency));
            std::this_thread::sleep_for(PollPeriod);
        }
    }

    void checkSound(double time)
    {
        if (time < m_nextSoundCheck)
            return;
        m_nextSoundCheck = time + SoundCheckPeriod;
        m_operator.CheckSound();
    }

    void reportTime(double time) const
    {
        const auto report
            = m_range.IsWholeProject ? &PreviewOperator::SetProjectPreviewTime : &PreviewOperator::SetSlidePreviewTime;
        m_player.post(std::bind_front(report, &m_operator, time));
    }

    PreviewPlayer& m_player;
    PreviewOperator& m_operator;
    std::deque<std::shared_ptr<PreviewEvent>> m_events;
    const Range m_range;
    const std::stop_token m_shutdown;
    std::chrono::steady_clock::time_point m_clockStart;
    double m_nextSoundCheck = 0;
};

PreviewPlayer::PreviewPlayer(PreviewOperator& previewOperator)
    : m_operator(previewOperator)
{
}

void PreviewPlayer::StartPreview(PreviewEventList events, double startTime, double endTime, bool wholeProject)
{
    if (std::exchange(m_isPlaying, true))
        return;
    m_isStopRequested = false;
    SpanMusicEvents(events);
    const Run::Range range{startTime, endTime, wholeProject, m_operator.GetSoundLatency()};
    m_thread.Submit([this, events = std::move(events), range](std::stop_token shutdown) mutable {
        Run run(*this, std::move(events), range, std::move(shutdown));
        play(run);
    });
}

void PreviewPlayer::play(Run& run)
{
    run.ReportStart();
    post([this] { m_operator.NotifyPreviewStateChanged(); });

    std::optional<String> error;
    const ScopeGuard end([&] {
        m_operator.StopBGM();
        post([this, error] { finish(error); });
    });
    try {
        run.WaitForOpeningEvents();
        run.Play();
    } catch (const std::exception& exception) {
        error = exception.what();
    }
}

// On the GUI thread, so that no new preview can start between the end of this one and the news of it.
void PreviewPlayer::finish(const std::optional<String>& error)
{
    m_isPlaying = false;
    m_operator.NotifyPreviewStateChanged();
    if (error)
        EditorHost::Get().ShowError(*error);
}

void PreviewPlayer::post(std::function<void()> call) const
{
    GuiThread::Post([lifetime = std::weak_ptr(m_lifetime), call = std::move(call)] {
        if (!lifetime.expired())
            call();
    });
}

}
