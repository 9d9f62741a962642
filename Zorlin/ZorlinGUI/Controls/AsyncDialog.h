#pragma once

#include "ZorlinCore/Threads/ProgressInfo.h"
#include "ZorlinCore/Threads/Thread.h"
#include "ZorlinGUI/Controls/Label.h"
#include "ZorlinGUI/Controls/ProgressBar.h"
#include "ZorlinGUI/Frames/FixedWindow.h"

namespace Zorlin::GUI {

/// How work that runs by its own means ends its progress dialog.
class AsyncHandle {
public:
    virtual ~AsyncHandle() = default;

    /// From any thread, once. Neither the handle nor the progress record may be used afterwards.
    virtual void Finish(int result) = 0;
};

/// The modal dialog that shows the progress of a long operation. Its cancel button only sets the request in the
/// progress record: the dialog stays until the work has ended, and then posts `onFinished` with the work's result.
class AsyncDialog : public FixedWindow, public AsyncHandle {
public:
    struct Params {
        String title; ///< Also the dialog's widget name.
        bool cancelable = true;
        ProgressBar::Style barStyle = ProgressBar::Style::Determinate;
        String cancelText = "キャンセル";
        bool ownThread = false; ///< Instead of the global thread pool.
    };

    using Task = std::function<int(ProgressInfo&)>;
    using HandleTask = std::function<void(ProgressInfo&, AsyncHandle*)>;
    using FinishedCallback = std::function<void(int)>;

    /// Runs the task off the GUI thread and returns at once. An exception of the task is logged and gives the result 0.
    /// `parent` may be null.
    static void Start(Ptr<Frame> parent, Task task, FinishedCallback onFinished, const Params& params);

    /// Calls the task at once, to start work that later calls Finish.
    static void Start(Ptr<Frame> parent, const HandleTask& task, FinishedCallback onFinished, const Params& params);

    void Finish(int result) override;

protected:
    explicit AsyncDialog(const Params& params);

private:
    void refresh();
    void end(int result);

    ProgressInfo m_progress;
    Ptr<Label> m_messageLabel;
    Ptr<ProgressBar> m_progressBar;

    /// Keeps the progress record alive while the work runs, even if the window goes with its parent.
    Ptr<AsyncDialog> m_whileRunning;
    std::optional<Thread> m_worker;
};

}
