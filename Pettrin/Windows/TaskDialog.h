#pragma once

#include "Pettrin/Common/SetupWindow.h"
#include "Pettrin/Tasks/TaskReport.h"
#include "ZorlinCore/Threads/ManualResetEvent.h"
#include "ZorlinCore/Threads/ProgressInfo.h"
#include "ZorlinCore/Threads/Thread.h"
#include "ZorlinGUI/Native/Application.h"

namespace Zorlin::GUI {
class Label;
class ProgressBar;
}

namespace Quillon::Setup {

inline constexpr Zorlin::StringRef TaskTitle = "Sprevik インストーラー";

/// Shows the progress of a task on a worker thread, and then its result. The task always runs to its end, also when
/// the window is closed; destroying the dialog answers its question, if it asks one, and waits for it.
class TaskDialog : public SetupWindow {
public:
    enum class InstallResult { Succeeded, Cancelled, Failed };

    ~TaskDialog() override;

protected:
    /// An uninstallation's questions speak of uninstalling.
    explicit TaskDialog(bool uninstalls);

    /// The task fails by throwing or by reporting failures.
    void startTask(std::function<void(TaskReport&)> task);

    /// For the destructor of a class whose members the task uses.
    void waitForTask() { m_worker.reset(); }

    /// Hands a call to the GUI thread, where it is dropped if the dialog has gone. For any thread.
    void post(std::function<void()> call) const;

    /// For the task's thread: asks a question with Yes and No over the window, once that is on the screen, and waits
    /// for the answer. No, once the window has been closed or the dialog goes.
    Zorlin::GUI::MessageBoxResult ask(Zorlin::StringRef text, Zorlin::StringRef title,
        Zorlin::GUI::MessageBoxIcon icon = Zorlin::GUI::MessageBoxIcon::Question);

    virtual void onFinish(InstallResult result, const Zorlin::String& failureText) = 0;

    struct FinishPage {
        Zorlin::StringRef Title;
        Zorlin::StringRef Message = {};
        Zorlin::Color MessageColor = Zorlin::Color::Black();
        Zorlin::StringRef ButtonText = "終了";
        Button::Style ButtonStyle = Button::Style::Primary;
        std::optional<float> ButtonWidth = {};
    };
    static constexpr Zorlin::Color FailureColor{1, 0, 0, 1};

    void showFinishPage(const FinishPage& content);

private:
    class Report;

    void showProgress();
    void runTask(const std::function<void(TaskReport&)>& task);
    void postResult(InstallResult result, const Zorlin::String& failureText = {});

    Zorlin::Ptr<Zorlin::GUI::Label> m_messageLabel;
    Zorlin::Ptr<Zorlin::GUI::ProgressBar> m_progressBar;
    Zorlin::ProgressInfo m_progress;
    Zorlin::ManualResetEvent m_shown;
    Zorlin::ManualResetEvent m_answered;
    std::atomic<Zorlin::GUI::MessageBoxResult> m_answer = Zorlin::GUI::MessageBoxResult::No;
    std::atomic<bool> m_isGoing = false;
    const bool m_uninstalls;
    const std::shared_ptr<bool> m_lifetime = std::make_shared<bool>();
    std::optional<Zorlin::Thread> m_worker; ///< Last, so that it is joined before the others go.
};

}
