#pragma once

#include "ZorlinCore/Threads/ProgressInfo.h"
#include "ZorlinGUI/Controls/AsyncDialog.h"
#include "ZorlinGUI/Frames/AlphaWindow.h"

#include <optional>

namespace Quillon {

class PresentationCaptureWidget;

/// A veil over the primary monitor for the time of a recording, with its progress and a button that cancels it.
/// It keeps the contract of AsyncDialog: the window stays until the work calls Finish.
class PresentationCaptureProtectWindow final : public Zorlin::GUI::AlphaWindow, public Zorlin::GUI::AsyncHandle {
public:
    using Task = Zorlin::GUI::AsyncDialog::HandleTask;
    using FinishedCallback = Zorlin::GUI::AsyncDialog::FinishedCallback;

    /// Calls the task at once, to start the work, and then opens the window. An exception of the task passes through.
    /// With an estimate of 0 no remaining time is shown.
    static void Start(Zorlin::Ptr<Frame> owner, const Task& task, FinishedCallback onFinish, Zorlin::StringRef text,
        Zorlin::StringRef buttonLabel, double estimatedSeconds);

    void Finish(int result) override;

    /// As its button does: asks the work to stop, and lets the windows below come up. The window stays until the work
    /// calls Finish.
    void Cancel();

private:
    PresentationCaptureProtectWindow(Zorlin::StringRef text, Zorlin::StringRef buttonLabel, double estimatedSeconds);

    void showProgressWindow();
    void showProgress(double elapsedSeconds);
    void end(int result);

    Zorlin::ProgressInfo m_progress;
    const double m_estimatedSeconds;
    /// When the work first reported progress, as the recording does with its first step once the show has started:
    /// the time left runs from there, and not from the start of the show, which the estimate does not count.
    std::optional<double> m_progressStartSeconds;
    const Zorlin::String m_message;
    const Zorlin::Ptr<PresentationCaptureWidget> m_content;
    /// Keeps the progress record alive while the work runs, even if the window goes with its owner.
    Zorlin::Ptr<PresentationCaptureProtectWindow> m_whileRunning;
};

}
