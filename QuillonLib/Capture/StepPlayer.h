#pragma once

#include "QuillonLib/Capture/AutoCaptureOperator.h"
#include "QuillonLib/Capture/VideoClock.h"
#include "QuillonLib/Model/AutoCaptureOperation.h"
#include "ZorlinCore/Threads/Thread.h"

#include <chrono>
#include <list>
#include <optional>

namespace Zorlin {
class ProgressInfo;
}

namespace Quillon {

/// Carries out the steps of a recording: it acts through the operator, waits as long as the step lasts, and stamps it.
/// Once the progress is cancelled the waits end at once, but the operator is still called.
class StepPlayer final : private AutoCaptureOperationVisitor {
public:
    /// The operator must outlive the playing of steps, though not a music start that is left pending. A music start's
    /// delay runs on the clock's video time, from where the video shows its slide; without a clock, on a clock that is
    /// never held.
    StepPlayer(const std::shared_ptr<AutoCaptureOperator>& captureOperator, const Zorlin::ProgressInfo& progress,
        std::shared_ptr<const VideoClock> clock = nullptr);

    /// An exception of the operator passes through.
    void Play(AutoCaptureOperation& step) { step.Accept(*this); }

private:
    void Visit(AutoCaptureOperationClick& step) override;
    void Visit(AutoCaptureOperationWait& step) override;
    void Visit(AutoCaptureOperationMinimumWait& step) override;
    void Visit(AutoCaptureOperationPlayVoice& step) override;
    void Visit(AutoCaptureOperationPlaySE& step) override;
    void Visit(AutoCaptureOperationStartBgm& step) override;
    void Visit(AutoCaptureOperationStopBgm& step) override;
    void Visit(AutoCaptureOperationBgmGradient& step) override;
    void Visit(AutoCaptureOperationIndex& step) override;
    void Visit(AutoCaptureOperationCheckPostion& step) override;

    void wait(std::chrono::milliseconds duration) const;

    AutoCaptureOperator& m_operator;
    const std::weak_ptr<AutoCaptureOperator> m_weakOperator;
    const Zorlin::ProgressInfo& m_progress;
    const std::shared_ptr<const VideoClock> m_clock;
    /// Where in the video the slide of the last index step is first shown, from which its music's delay runs; nothing
    /// before the first index step.
    std::optional<Ostrel::MediaTime> m_slideShownAt;
    bool m_hasClicked = false;
    /// They end with the player. As tasks they could keep the whole pool from the voices and effects that are due.
    std::list<Zorlin::Thread> m_musicDelays;
};

}
