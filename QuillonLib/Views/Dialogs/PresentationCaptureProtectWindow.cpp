/*
 * Covers the screen with a veil while a recording runs, and shows its text, progress bar and
 * cancel button in a second window above it. Start first runs the task, handing it the progress
 * record and the window as its handle, and then opens the window modally. An animation polls the
 * progress record, so the work need not touch a widget. The work ends by calling Finish, which
 * posts the closing to the GUI; a cancel only makes the request and leaves the window waiting for
 * that call.
 */
#include "QuillonLib/Views/Dialogs/PresentationCaptureProtectWindow.h"

#include "QuillonLib/Base/TimeText.h"
#include "QuillonLib/Views/Dialogs/PresentationCaptureWidget.h"
#include "ZorlinGUI/Frames/GUIManager.h"
#include "ZorlinGUI/Native/Platform.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr Color VeilColor = Color::White().WithAlpha(0.7f);
/// For both windows on a desktop that cannot blend. It would show the transparent one as black, like its text.
constexpr Color OpaqueVeilColor = Color::FromBytes(240, 240, 240);
constexpr SizeF ProgressWindowSize{400, 200};
constexpr double MillisecondsPerSecond = 1000;

}

PresentationCaptureProtectWindow::PresentationCaptureProtectWindow(
    StringRef text, StringRef buttonLabel, double estimatedSeconds)
    : m_estimatedSeconds(estimatedSeconds)
    , m_message(text)
    , m_content(MakePtr<PresentationCaptureWidget>(buttonLabel))
{
    SetName("PresentationCaptureProtectWindow");
    SetTopMost(true);
    SetBackColor(Platform::CanBlendWindows() ? VeilColor : OpaqueVeilColor);
    SetMainWidget(MakePtr<Widget>());
    if (const auto workArea = Platform::GetPrimaryWorkArea())
        SetBounds(workArea->As<float>());

    m_content->GetCancelButton().Click += [this](const MouseEventArg&) { Cancel(); };
    OnShown += [this] { showProgressWindow(); };
    OnClosing += [](ClosingEventArg& event) { event.cancel = true; };
}

void PresentationCaptureProtectWindow::Start(Ptr<Frame> owner, const Task& task, FinishedCallback onFinish,
    StringRef text, StringRef buttonLabel, double estimatedSeconds)
{
    const Ptr window(new PresentationCaptureProtectWindow(text, buttonLabel, estimatedSeconds));
    task(window->m_progress, window.Get());
    // Set only after the task has returned: if it throws, no self-reference is left, and the
    // window is freed with `window`.
    window->m_whileRunning = window;
    window->ShowModal(
        std::move(owner), [onFinish = std::move(onFinish)](const Ptr<Widget>&, int result) { onFinish(result); });
}

void PresentationCaptureProtectWindow::Finish(int result)
{
    // Posted because the work may finish on another thread. Until the call runs, m_whileRunning
    // keeps `this` valid.
    GUIManager::PostAsyncCall([this, result] { end(result); });
}

void PresentationCaptureProtectWindow::showProgressWindow()
{
    const auto window = MakePtr<AlphaWindow>();
    window->SetName("PresentationCaptureProgressWindow");
    window->SetBackColor(Platform::CanBlendWindows() ? Color::Transparent() : OpaqueVeilColor);
    window->SetPlacement(WindowPlacement::Centered);
    window->SetClientSize(ProgressWindowSize);
    // Not every window manager raises an owned window into its owner's layer.
    window->SetTopMost(true);
    window->SetMainWidget(m_content);
    window->OnClosing += [](ClosingEventArg& event) { event.cancel = true; };

    showProgress(0);
    AddAnimation([this](std::uint64_t startMs, std::uint64_t nowMs) {
        // Converted before subtracting: as unsigned numbers, a `nowMs` below `startMs` would wrap
        // to a huge value.
        showProgress((static_cast<double>(nowMs) - static_cast<double>(startMs)) / MillisecondsPerSecond);
        return true;
    });
    AddChildFrame(window);
}

void PresentationCaptureProtectWindow::showProgress(double elapsedSeconds)
{
    const double progress = static_cast<double>(m_progress.GetProgress()) / ProgressInfo::Complete;
    if (progress > 0 && !m_progressStartSeconds)
        m_progressStartSeconds = elapsedSeconds;
    // Until the first progress the full estimate stands. With an estimate of 60 and the first
    // progress at 5 seconds, 25 elapsed seconds leave 60 - (25 - 5) = 40.
    const double remaining = m_estimatedSeconds - (elapsedSeconds - m_progressStartSeconds.value_or(elapsedSeconds));
    m_content->SetText(
        m_estimatedSeconds > 0 ? String::Format("{}\n残り 約{}", m_message, FormatDurationText(remaining)) : m_message);
    m_content->GetProgressBar().SetValue(progress);
}

void PresentationCaptureProtectWindow::Cancel()
{
    m_progress.Cancel();
    SetTopMost(false);
    // The progress window was made topmost on its own, so it has to be lowered on its own too.
    for (const auto& progressWindow : GetChildFrames())
        progressWindow->SetTopMost(false);
    m_content->GetCancelButton().SetEnable(false);
}

void PresentationCaptureProtectWindow::end(int result)
{
    // Releases the self-reference but holds the window until this method returns; otherwise it
    // could be destroyed during Close.
    const auto keepAlive = std::exchange(m_whileRunning, nullptr);
    SetModalResult(result);
    Close();
}

}
