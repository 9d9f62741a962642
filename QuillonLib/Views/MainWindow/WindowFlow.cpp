/*
 * Supplies the questions, checks and progress dialogs that the window's flows are built from.
 * Exceptions are turned into logged messages at one point, ReportFailure, which the dialog and
 * progress callbacks also go through. A long task runs in runWithProgress, which passes a result
 * code through the progress dialog and the failure text through a shared string; completeWith
 * joins the two into one Outcome. The checks return true when the caller may go on, and otherwise
 * have already told the user why not.
 */
#include "QuillonLib/Views/MainWindow/WindowFlow.h"

#include "QuillonLib/Editor/FailureText.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Editor/SpeechLimits.h"
#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Style/MessageBox.h"
#include "QuillonLib/Views/MainWindow/CurrentProject.h"
#include "QuillonLib/Views/MainWindow/MainWindow.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinGUI/Native/NativeFileDialog.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

// False means that the step threw, and nothing more. A step that can decline without throwing must
// hand its result out through a captured variable, as SaveProjectAs does.
bool ReportFailure(const MainWindow& window, const std::function<void()>& step, const Path& file)
{
    try {
        step();
        return true;
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        ShowErrorMessageBox(&window, ExplainFailure(exception, file));
        return false;
    }
}

void WindowFlow::tell(StringRef caption, StringRef text, Icon icon) const
{
    // ShowMessageBox takes the text before the caption, the reverse of this method's own order.
    Application::ShowMessageBox(&m_window, text, caption, icon);
}

// Any answer other than Yes counts as a refusal, so a caller can simply return on false.
bool WindowFlow::ask(StringRef caption, StringRef text, Icon icon) const
{
    return Application::ShowMessageBox(&m_window, text, caption, icon, MessageBoxButtons::YesNo)
        == MessageBoxResult::Yes;
}

void WindowFlow::showError(StringRef text, StringRef fallback) const
{
    ShowErrorMessageBox(&m_window, text.empty() ? fallback : text);
}

std::optional<Path> WindowFlow::chooseFile(NativeFileDialog& dialog) const
{
    if (!dialog.Show(&m_window))
        return std::nullopt;
    return dialog.GetPath();
}

void WindowFlow::showDialog(const Ptr<Frame>& dialog, std::function<void(int)> onClosed) const
{
    // The closure owns onClosed, since the dialog may close after this call has returned. It may
    // be empty, for dialogs whose result does not matter.
    dialog->ShowModal(&m_window, m_lifetime.Guard([this, onClosed = std::move(onClosed)](const auto&, int result) {
        if (onClosed)
            reportFailure([&] { onClosed(result); });
    }));
}

// The task's exception cannot cross from the worker to the GUI thread by itself, so it is logged
// and worded on the worker, and only the text and a result code travel on. For example, a throwing
// task gives Failed (0) and its text, and onFinished gets HasSucceeded false with that text.
void WindowFlow::runWithProgress(const AsyncDialog::Params& params, std::function<void(ProgressInfo&)> task,
    Completion onFinished, Explanation explain) const
{
    // The worker writes it before it ends the dialog, and the completion reads it afterwards.
    const auto error = std::make_shared<String>();
    const AsyncDialog::Task work = [error, explain, task = std::move(task)](ProgressInfo& progress) {
        try {
            task(progress);
            return Succeeded;
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
            *error = explain ? explain(exception) : ExplainFailure(exception);
            return Failed;
        }
    };
    AsyncDialog::Start(&m_window, work, completeWith(error, std::move(onFinished)), params);
}

std::function<void(int)> WindowFlow::completeWith(std::shared_ptr<const String> error, Completion onFinished) const
{
    // The string is read when the callback runs, not when it is made, so it holds what the worker
    // wrote in the meantime. Any result other than Succeeded counts as failure, possibly with an
    // empty text.
    return m_lifetime.Guard([this, error = std::move(error), onFinished = std::move(onFinished)](int result) {
        reportFailure([&] { onFinished({.HasSucceeded = result == Succeeded, .Error = *error}); });
    });
}

bool WindowFlow::checkPresentationExists(const ProjectEditor& editor, StringRef caption, StringRef consequence) const
{
    const Path file = editor.GetProject()->GetPptFilePath();
    // Only a regular file passes. A folder at that path gets the same "not found" text as a
    // missing file, while anything else that exists gets the wording for devices and pipes.
    if (FileSystem::IsRegularFile(file))
        return true;
    // A device or a pipe in its place is named as such, since the path does lead somewhere.
    const bool isOther = FileSystem::Exists(file) && !FileSystem::IsDirectory(file);
    String text = String::Format("{}\r\n"
                                 "プレゼンテーションファイルを、「{}」 または、"
                                 "プロジェクトファイルと同一ディレクトリの「{}」へ配置し、再度読み込んでください。",
        isOther ? String::Format(
            "「{}」はプレゼンテーションファイルではありません。通常のファイルではなく、デバイスやパイプです。",
            file.ToNativeString())
                : String("対応するプレゼンテーションファイルが見つかりません。"),
        file.ToNativeString(), file.GetFileName());
    if (!consequence.empty())
        text += String::Format("\r\n{}", consequence);
    tell(caption, text, Icon::Error);
    return false;
}

bool WindowFlow::checkSynchronised(ProjectEditor& editor, StringRef caption, StringRef warning) const
{
    editor.CheckSlideLastWriteTime();
    // Tests for equality, not for a later time, so replacing the presentation with an older copy
    // also counts as a change.
    if (editor.GetPptFileLastWriteTime() == editor.GetProject()->PptSlideLastWriteTime)
        return true;
    tell(caption, warning, Icon::Warning);
    return false;
}

bool WindowFlow::checkSpeechLimits() const
{
    const auto editor = CurrentEditor();
    if (!editor)
        return true;
    // The explanation doubles as the test: an empty text means that no block exceeds the limits.
    const String blocks = ExplainBlocksBeyondSpeechLimits(editor->GetProject());
    if (blocks.IsEmpty())
        return true;
    tell(ProductTitle, blocks, Icon::Warning);
    return false;
}

// Recounts all slides first and only then looks at the result, so the answer does not depend on
// which slide is current.
bool WindowFlow::checkClickCountErrors() const
{
    const auto editor = CurrentEditor();
    if (!editor)
        return true;
    // The timer looks only at the current slide, so it misses an edit that was made, replaced or undone on another.
    for (const SlidePtr& slide : editor->GetProject()->Slides) {
        // The list only satisfies the call and is dropped. The verdict is read afterwards through
        // HasClickCountWarning.
        List<SlideWarning> warnings;
        slide->CheckClickCount(warnings);
    }
    // Refreshed and announced before the verdict, so that this happens whether the check passes or
    // fails. The warning below sends the user to the errors in the slide list.
    editor->RefreshCurrentSlideBlocks();
    editor->CurrentSlideBlocksChanged.Fire();
    if (std::ranges::none_of(editor->GetProject()->Slides, &QlnSlide::HasClickCountWarning))
        return true;
    tell(ProductTitle,
        "クリック数がスライドの必要数と一致していません。"
        "スライドリストに表示されているエラーを確認し、[クリック]の数を調整してください。",
        Icon::Warning);
    return false;
}

}
