#pragma once

#include "QuillonLib/Views/MainWindow/Lifetime.h"
#include "ZorlinCore/Files/Path.h"
#include "ZorlinGUI/Controls/AsyncDialog.h"
#include "ZorlinGUI/Native/Application.h"

#include <optional>

namespace Zorlin::GUI {
class NativeFileDialog;
}

namespace Quillon {

class MainWindow;
class ProjectEditor;

/// Logs what the step throws, and shows it over the window, naming the file that the step works on when there is one.
/// True when the step ran to its end.
bool ReportFailure(const MainWindow& window, const std::function<void()>& step, const Zorlin::Path& file = {});

/// The base of the classes that lead the user through the main window's commands: it has the questions, the checks and
/// the progress dialogs that they share. They live as long as the window, on the GUI thread.
class WindowFlow {
protected:
    using Icon = Zorlin::GUI::MessageBoxIcon;
    using EditorPtr = std::shared_ptr<ProjectEditor>;

    /// The results of long operations.
    static constexpr int Failed = 0;
    static constexpr int Succeeded = 1;

    struct Outcome {
        bool HasSucceeded = false;
        Zorlin::String Error; ///< Empty also for a failure that gave no reason.
    };
    using Completion = std::function<void(const Outcome&)>;

    explicit WindowFlow(MainWindow& window)
        : m_window(window)
    {
    }

    MainWindow& window() const { return m_window; }
    const Lifetime& lifetime() const { return m_lifetime; }

    void tell(Zorlin::StringRef caption, Zorlin::StringRef text, Icon icon) const;
    /// True for Yes.
    bool ask(Zorlin::StringRef caption, Zorlin::StringRef text, Icon icon = Icon::Question) const;
    /// Shows `fallback` in place of an empty text.
    void showError(Zorlin::StringRef text, Zorlin::StringRef fallback = {}) const;
    bool reportFailure(const std::function<void()>& step) const { return ReportFailure(m_window, step); }

    /// Nothing when the user cancels.
    std::optional<Zorlin::Path> chooseFile(Zorlin::GUI::NativeFileDialog& dialog) const;
    /// Shows the dialog over the window. What `onClosed` throws is reported.
    void showDialog(const Zorlin::Ptr<Zorlin::GUI::Frame>& dialog, std::function<void(int result)> onClosed = {}) const;
    /// Turns what a task threw into the text of its outcome.
    using Explanation = std::function<Zorlin::String(const std::exception&)>;
    /// Runs the task on a worker, under a progress dialog. It fails by throwing, and `explain` words the failure
    /// (ExplainFailure without a file when it is empty). What `onFinished` throws is reported.
    void runWithProgress(const Zorlin::GUI::AsyncDialog::Params& params,
        std::function<void(Zorlin::ProgressInfo&)> task, Completion onFinished, Explanation explain = {}) const;
    /// For a progress window: hands its result to the completion, along with the text that is in `error` by then.
    std::function<void(int)> completeWith(std::shared_ptr<const Zorlin::String> error, Completion onFinished) const;

    // Each check tells the user why it fails.

    /// `consequence`, when given, ends the text: what the user misses until the file is back.
    bool checkPresentationExists(
        const ProjectEditor& editor, Zorlin::StringRef caption, Zorlin::StringRef consequence = {}) const;
    /// That the presentation has not changed since the project last read it.
    bool checkSynchronised(ProjectEditor& editor, Zorlin::StringRef caption, Zorlin::StringRef warning) const;
    /// True when no slide has too many or too few click markers, and when no project is open.
    bool checkClickCountErrors() const;
    /// Names each block that the speech program cannot voice, by its slide and line.
    bool checkSpeechLimits() const;

private:
    MainWindow& m_window;
    Lifetime m_lifetime;
};

}
