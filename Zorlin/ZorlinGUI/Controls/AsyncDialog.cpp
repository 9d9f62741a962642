#include "ZorlinGUI/Controls/AsyncDialog.h"

#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinCore/Threads/ThreadPool.h"
#include "ZorlinGUI/Controls/Button.h"
#include "ZorlinGUI/Controls/LabelItemListLayoutSupport.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"

namespace Zorlin::GUI {

namespace {

class AsyncDialogLayoutPanel : public Widget, public LabelItemListLayoutSupport {
public:
    AsyncDialogLayoutPanel()
        : LabelItemListLayoutSupport(this)
    {
    }

    Margin GetOuterMargin() const override { return CurrentStyle().Dialog.Margin; }
    float GetRowMargin() const override { return CurrentStyle().Dialog.RowMargin; }
};

int runTask(const AsyncDialog::Task& task, ProgressInfo& progress)
{
    try {
        return task(progress);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    } catch (...) {
        Logger::Error("Unknown Exception catched");
    }
    return 0;
}

}

AsyncDialog::AsyncDialog(const Params& params)
    : m_messageLabel(MakePtr<Label>())
    , m_progressBar(MakePtr<ProgressBar>(params.barStyle))
{
    SetName(params.title);
    SetText(params.title);
    SetWindowButtons(WindowButton::MinimizeBox);
    SetTopMost(true);
    SetPlacement(WindowPlacement::Centered);
    OnClosing += [this](ClosingEventArg& event) { event.cancel = m_whileRunning != nullptr; };
    // Work whose window has gone with its parent would otherwise hold up the end of the program.
    OnClosed += [this] {
        if (m_whileRunning)
            m_progress.Cancel();
    };

    const auto panel = MakePtr<AsyncDialogLayoutPanel>();
    m_messageLabel->SetName("messageLabel");
    panel->AddItem(m_messageLabel);
    m_progressBar->SetName("progressBar");
    m_progressBar->SetWidth(CurrentStyle().Dialog.Width);
    panel->AddItem(m_progressBar);
    if (params.cancelable) {
        const auto cancelButton = MakePtr<Button>(Button::Style::Cancel, params.cancelText);
        cancelButton->SetName("cancelButton");
        cancelButton->Click += [this](const MouseEventArg&) { m_progress.Cancel(); };
        panel->AddWideItem(cancelButton);
    }
    SetMainWidget(panel);
    AdjustSizeToContent();

    AddAnimation([this](std::uint64_t, std::uint64_t) {
        refresh();
        return true;
    });
}

void AsyncDialog::Start(Ptr<Frame> parent, Task task, FinishedCallback onFinished, const Params& params)
{
    const auto startWorker = [&](ProgressInfo& progress, AsyncHandle* handle) {
        auto work = [task = std::move(task), &progress, handle]() mutable {
            const int result = runTask(task, progress);
            // What the task holds belongs to the GUI thread, and so must be released there.
            GUIManager::PostAsyncCall([finished = std::exchange(task, nullptr)] {});
            handle->Finish(result);
        };
        if (params.ownThread)
            static_cast<AsyncDialog*>(handle)->m_worker.emplace(
                [work = std::move(work)](const Thread*) mutable { work(); });
        else
            ThreadPool::Spawn(std::move(work));
    };
    Start(std::move(parent), HandleTask(startWorker), std::move(onFinished), params);
}

void AsyncDialog::Start(Ptr<Frame> parent, const HandleTask& task, FinishedCallback onFinished, const Params& params)
{
    const Ptr<AsyncDialog> dialog(new AsyncDialog(params));
    dialog->m_whileRunning = dialog;
    ScopeGuard abandon([&] { dialog->m_whileRunning = nullptr; });
    task(dialog->m_progress, dialog.Get());
    abandon.Dismiss();

    dialog->ShowModal(std::move(parent), [onFinished = std::move(onFinished)](const Ptr<Widget>&, int result) {
        if (onFinished)
            onFinished(result);
    });
}

void AsyncDialog::Finish(int result)
{
    GUIManager::PostAsyncCall([this, result] { end(result); });
}

void AsyncDialog::end(int result)
{
    const Ptr<AsyncDialog> keepAlive = std::exchange(m_whileRunning, nullptr);
    m_worker.reset();
    SetModalResult(result);
    Close();
}

void AsyncDialog::refresh()
{
    if (const auto message = m_progress.GetMessage(); message && *message != m_messageLabel->GetText())
        m_messageLabel->SetText(*message);
    if (m_progressBar->GetBarStyle() == ProgressBar::Style::Determinate)
        m_progressBar->SetValue(static_cast<double>(m_progress.GetProgress()) / ProgressInfo::Complete);
}

}
