/*
 * Runs a task on a worker thread and keeps a window in step with it. Progress and messages go into
 * a shared ProgressInfo that an animation callback reads, while questions, the result and direct
 * changes to a control are posted to the GUI thread and dropped once the dialog has gone. The
 * worker can block on two events, one set when the window paints and one when its question is
 * answered. The destructor sets both before it waits for the worker.
 */
#include "Pettrin/Windows/TaskDialog.h"

#include "Pettrin/Common/MessagePanel.h"
#include "Pettrin/Tasks/SetupCanceledException.h"
#include "Pettrin/Tasks/System.h"
#include "ZorlinGUI/Controls/Label.h"
#include "ZorlinGUI/Controls/ProgressBar.h"

namespace Quillon::Setup {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

/// Above the list of what failed, a line each: a file with its reason, or a step of the installation.
constexpr const char* FailuresHeading = "次のものをインストールできませんでした。\r\n";
constexpr float LabelTop = 120;
constexpr float BarTop = 160;

}

// Lives on the worker's stack for one run of the task. Failures are gathered here instead of
// thrown, so the task goes on and runTask decides about them at the end.
class TaskDialog::Report : public TaskReport {
public:
    explicit Report(TaskDialog& dialog)
        : m_dialog(dialog)
    {
    }

    void StartMeasuring() override
    {
        // Captures the dialog and not this report, which may have gone by the time the call runs.
        // Until the style changes, showProgress leaves the bar's value alone.
        m_dialog.post([&dialog = m_dialog] { dialog.m_progressBar->SetBarStyle(ProgressBar::Style::Determinate); });
    }
    void SetProgress(double fraction) override { m_dialog.m_progress.SetProgress(fraction); }
    void SetMessage(StringRef text) override { m_dialog.m_progress.SetMessage(text); }
    void AddFailure(StringRef text) override { m_failures += text + "\r\n"; }
    bool AskToEndProgram() override
    {
        return m_dialog.ask(GetProgramRunningQuestion(m_dialog.m_uninstalls), TaskTitle, MessageBoxIcon::Warning)
            == MessageBoxResult::Yes;
    }

    /// One on each line.
    const String& GetFailures() const { return m_failures; }

private:
    TaskDialog& m_dialog;
    String m_failures;
};

TaskDialog::TaskDialog(bool uninstalls)
    : SetupWindow(TaskTitle)
    , m_uninstalls(uninstalls)
{
    const auto page = MakePtr<Widget>();
    m_messageLabel = page->AddNewChild<Label>("messageLabel");
    m_progressBar = page->AddNewChild<ProgressBar>("progressBar", ProgressBar::Style::Indeterminate);
    page->SizeChanged += [this, &root = *page] {
        const RectF area = getContentRect(root);
        m_messageLabel->SetPosition({area.x, LabelTop});
        m_progressBar->SetBounds({area.x, BarTop, area.width, m_progressBar->GetHeight()});
    };
    showPage(page, "progressPage");

    AddAnimation([this](std::uint64_t, std::uint64_t) {
        showProgress();
        return true;
    });
    // A question is centred over the window, which has to have its place first.
    OnCreated += [this] { GetNativeWindow()->Paint += [this](const auto&) { m_shown.Set(); }; };
}

TaskDialog::~TaskDialog()
{
    // The flag has to be set before the events. If ask resets m_answered after the Set below, it
    // then sees the flag and returns No; if it reset the event earlier, the Set ends its wait. The
    // other way round, the worker could wait for an answer that no one gives, and the join would
    // hang.
    m_isGoing = true;
    m_shown.Set();
    m_answered.Set();
    m_worker.reset();
}

void TaskDialog::startTask(std::function<void(TaskReport&)> task)
{
    m_worker.emplace([this, task = std::move(task)](const Thread*) { runTask(task); });
}

void TaskDialog::post(std::function<void()> call) const
{
    // Only a weak pointer travels with the call, so a waiting call doesn't keep m_lifetime alive,
    // and the check is made when the call's turn comes.
    Application::PostAsyncCall([dialog = std::weak_ptr(m_lifetime), call = std::move(call)] {
        if (!dialog.expired())
            call();
    });
}

MessageBoxResult TaskDialog::ask(StringRef text, StringRef title, MessageBoxIcon icon)
{
    m_shown.Wait();
    m_answered.Reset();
    if (m_isGoing)
        return MessageBoxResult::No;
    // Stays No when the window is closed before the posted call runs, since the box is then
    // skipped but the event still set.
    m_answer = MessageBoxResult::No;
    post([this, text = String(text), title = String(title), icon] {
        if (!HasBeenClosed())
            m_answer = Application::ShowMessageBox(this, text, title, icon, MessageBoxButtons::YesNo);
        m_answered.Set();
    });
    m_answered.Wait();
    return m_answer;
}

void TaskDialog::showFinishPage(const FinishPage& content)
{
    const auto page = MakePtr<MessagePanel>(content.Title, content.Message, content.MessageColor);
    const auto close = [this] { Close(); };
    Button& button = addNextButton(*page, content.ButtonText, close, content.ButtonStyle);
    button.SetWidth(content.ButtonWidth.value_or(button.GetWidth()));
    showPage(page, "finishPage");
}

void TaskDialog::showProgress()
{
    if (const auto message = m_progress.GetMessage(); message && *message != m_messageLabel->GetText())
        m_messageLabel->SetText(*message);
    // GetProgress counts up to Complete, so half of Complete puts the bar at 0.5; the cast keeps
    // the division in floating point.
    if (m_progressBar->GetBarStyle() == ProgressBar::Style::Determinate)
        m_progressBar->SetValue(static_cast<double>(m_progress.GetProgress()) / ProgressInfo::Complete);
}

void TaskDialog::runTask(const std::function<void(TaskReport&)>& task)
{
    try {
        Report report(*this);
        task(report);
        // A normal return is a success only if nothing was reported. Failures "a" and "b" give the
        // heading followed by "a" and "b", each on its own line.
        if (report.GetFailures().IsEmpty())
            postResult(InstallResult::Succeeded);
        else
            postResult(InstallResult::Failed, FailuresHeading + report.GetFailures());
    } catch (const SetupCanceledException&) {
        postResult(InstallResult::Cancelled);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        postResult(InstallResult::Failed, exception.what());
    }
}

void TaskDialog::postResult(InstallResult result, const String& failureText)
{
    // The text is copied into the call, since the caller's string or exception is gone once the
    // worker leaves runTask. HasBeenClosed is asked on the GUI thread, when the result is about to
    // be shown; a failure stays a failure even if the window was closed.
    post([this, result, failureText] {
        const bool wasAbandoned = result == InstallResult::Succeeded && HasBeenClosed();
        onFinish(wasAbandoned ? InstallResult::Cancelled : result, failureText);
    });
}

}
