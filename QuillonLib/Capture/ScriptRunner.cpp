#include "QuillonLib/Capture/ScriptRunner.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Threads/ProgressInfo.h"

namespace Quillon {

using namespace Zorlin;

ScriptRunner::ScriptRunner(const std::shared_ptr<AutoCaptureOperator>& captureOperator, ProgressInfo& progress,
    std::shared_ptr<const VideoClock> clock)
    : m_player(captureOperator, progress, clock)
    , m_progress(progress)
    , m_clock(std::move(clock))
{
}

void ScriptRunner::CreateLog(const Path& file)
{
    m_log.Open(file, FileMode::Write);
}

void ScriptRunner::Run(const AutoCaptureScript& steps)
{
    for (int index = 0; index < steps.Count() && !m_progress.IsCanceled(); ++index) {
        advanceProgress(index, steps.Count());
        playAndRecord(*steps[index]);
    }
    m_report.AddClickSummary();
    m_log.Close();
}

// Equal shares would round down to nothing in a long script. The last unit stays open for writing the file.
void ScriptRunner::advanceProgress(int stepsBefore, int stepCount)
{
    const auto unitsAfter = [&](int steps) { return steps * (ProgressInfo::Complete - 1) / stepCount; };
    const double units = unitsAfter(stepsBefore + 1) - unitsAfter(stepsBefore);
    m_progress.AddProgress(units / ProgressInfo::Complete);
}

void ScriptRunner::playAndRecord(AutoCaptureOperation& step)
{
    if (const auto* index = dynamic_cast<const AutoCaptureOperationIndex*>(&step)) {
        Logger::WriteFormat("AutoOperation Index {} - {}", index->Index, step.Duration);
        m_slide = index->Index;
        m_hasIndex = true;
    } else
        Logger::WriteFormat("AutoOperation {} - {}", step.GetName(), step.Duration);
    // The preview's script has no index steps, only the position checks of each slide.
    if (const auto* check = dynamic_cast<const AutoCaptureOperationCheckPostion*>(&step); check && !m_hasIndex)
        m_slide = check->Slide;

    const Ostrel::MediaTime start = Ostrel::MediaNow();
    play(step);
    const double elapsed = Ostrel::ToSeconds(Ostrel::MediaNow() - start);

    const auto stamp = std::chrono::round<Ostrel::MediaTime>(std::chrono::duration<double, std::milli>(step.Timestamp));
    const double time = Ostrel::ToSeconds(m_clock->ToNearestVideoTime(stamp));
    // Each line reaches the file as its step ends, so that a failed write fails that step and a running recording's
    // log can be followed.
    if (m_log.IsOpen() && !step.IsIndex()) {
        m_log.WriteString(QlnVideoLog::ToString(time, step) + "\n");
        m_log.Flush();
    }
    m_report.AddStep(step, time, elapsed);
}

void ScriptRunner::play(AutoCaptureOperation& step)
{
    try {
        m_player.Play(step);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        throw;
    } catch (...) {
        ZORLIN_THROW(InvalidOperationException(String::Format("Failed to perform operation {}", step.GetName())));
    }
}

}
