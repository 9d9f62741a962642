#pragma once

#include "Ostrel/Sound/MediaTime.h"
#include "QuillonLib/Capture/CaptureReport.h"
#include "QuillonLib/Capture/StepPlayer.h"
#include "QuillonLib/Capture/VideoClock.h"
#include "ZorlinCore/Files/FileStream.h"

namespace Quillon {

/// Plays the script of a recording step by step, keeping the progress, the report and the capture log.
class ScriptRunner {
public:
    /// The times of the report and the log are those of the video that `clock` tells.
    ScriptRunner(const std::shared_ptr<AutoCaptureOperator>& captureOperator, Zorlin::ProgressInfo& progress,
        std::shared_ptr<const VideoClock> clock);

    /// Has Run write a QlnVideoLog line for every step but the index steps. Throws Zorlin::IOException.
    void CreateLog(const Zorlin::Path& file);

    /// Returns early when the progress is cancelled. The failure of a step ends the run, as a std::exception.
    void Run(const AutoCaptureScript& steps);

    const Zorlin::String& GetReport() const { return m_report.GetText(); }
    /// The number of the slide that the last index step named or, in a script without them, the last position check;
    /// 0 before the first. Any thread may ask.
    int GetSlide() const { return m_slide; }

private:
    void advanceProgress(int stepsBefore, int stepCount);
    void playAndRecord(AutoCaptureOperation& step);
    void play(AutoCaptureOperation& step);

    StepPlayer m_player;
    Zorlin::ProgressInfo& m_progress;
    const std::shared_ptr<const VideoClock> m_clock;
    std::atomic<int> m_slide = 0;
    bool m_hasIndex = false;
    Zorlin::FileStream m_log;
    CaptureReport m_report;
};

}
