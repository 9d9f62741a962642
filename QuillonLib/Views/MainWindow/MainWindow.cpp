/*
 * Ties the main window to the application: project changes, preferences, timers and the window's
 * own events are passed on to the current editor, the layout and the flows that do the work. A
 * project change comes in two halves, one that saves the layout and lets go of the old editor, and
 * one that rebuilds the panels and attaches to the new editor. Steps that start without the user
 * asking go through RunUnprompted, which keeps them from appearing over an open dialog.
 */
#include "QuillonLib/Views/MainWindow/MainWindow.h"

#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Editor/ProjectEditor.h"
#include "QuillonLib/Model/QlnProject.h"
#include "QuillonLib/Speech/KanteloController.h"
#include "QuillonLib/Style/MessageBox.h"
#include "QuillonLib/Views/Common/WindowPlace.h"
#include "QuillonLib/Views/MainWindow/CurrentProject.h"
#include "QuillonLib/Views/MainWindow/GuideWindow.h"
#include "QuillonLib/Views/MainWindow/MainMenu.h"
#include "QuillonLib/Views/MainWindow/MainWindowFactory.h"
#include "QuillonLib/Views/Panels/ScriptPanel.h"
#include "QuillonLib/Views/ScriptEditor/SlideScriptEditor.h"
#include "ZorlinGUI/Frames/GUIManager.h"
#include "ZorlinGUI/Native/NativeDialogs.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr WindowPlace Place{"WindowState", "WindowBounds", {1280, 800}};
// Both side columns, and a script column that shows five lines of a dozen characters under the preview.
constexpr SizeF MinimumClientSize{1100, 700};

constexpr std::uint32_t WatchIntervalMs = 1000;
constexpr std::uint32_t PresentationCheckDelayMs = 500;
constexpr std::uint32_t GuideDelayMs = 500;
constexpr std::uint32_t UpdateCheckDelayMs = 200;
constexpr std::uint32_t DialogPollMs = 100;

// Asks only if this program started the speech program and no other client is known to use it.
void offerToEndKantelo(const Frame& owner)
{
    const auto controller = QuillonApplication::GetInstance().SpeechController;
    const auto client = controller ? controller->GetClient() : nullptr;
    if (!client || !client->HasStartedKantelo())
        return;
    // Another program that is using it keeps it running, and it ends by itself after the last one.
    try {
        if (controller->CountClients() > 1)
            return;
    } catch (const std::exception& exception) {
        // If the clients cannot be counted, the question is asked all the same.
        ZORLIN_LOG_EXCEPTION(exception);
    }
    const auto answer = Application::ShowMessageBox(&owner, "自動起動したKANTELOを終了しますか？", ProductTitle,
        MessageBoxIcon::Question, MessageBoxButtons::YesNo);
    // Another program may have connected while the question was open: then the speech program goes on for it.
    if (answer == MessageBoxResult::Yes)
        controller->EndKantelo();
    else
        client->KeepKantelo();
}

}

MainWindow::MainWindow()
{
    SetName("MainWindow");
    SetMinimumClientSize(MinimumClientSize);
    UpdateTitle();
    SetDockPanelFactory(std::make_unique<MainWindowFactory>(*this));
    // The menus look up their items among the commands, so the commands have to exist first.
    createCommands();
    createMenus();
    KeepWindowPlace(*this, Place);
    loadShortcutKeys();

    followOwnEvents();
    forwardEditEvents();
    startTimers();
    // Last, because only the destructor undoes it.
    followApplication();
}

// The application and its preferences go on after the window, so the handlers that
// followApplication added under this window's key are removed here. A handler added there needs
// its counterpart here.
MainWindow::~MainWindow()
{
    SaveShortcutKeys();
    // Called by hand, since no project change announces the end of the window: it saves the layout
    // and detaches from the editor.
    onProjectChanging();

    QuillonApplication& application = QuillonApplication::GetInstance();
    application.GetPreferences().SettingsChanged.Remove(this);
    application.GetPreferences().EstimatedCaptureClickTimeChanged.Remove(this);
    application.ProjectChanging.Remove(this);
    application.ProjectChanged.Remove(this);
}

void MainWindow::createMenus()
{
    // Unsaved changes are asked about first; if the user backs out, the current project stays
    // open.
    SetMainMenu(CreateMainMenu(GetShortcutActions(), [this](const Path& file) {
        if (m_projectFiles.ConfirmSaveChanges())
            OpenProject(file);
    }));
}

void MainWindow::followApplication()
{
    QuillonApplication& application = QuillonApplication::GetInstance();
    application.ProjectChanging.Add(this, [this] { onProjectChanging(); });
    application.ProjectChanged.Add(this, [this] { onProjectChanged(); });

    Preferences& preferences = application.GetPreferences();
    preferences.EstimatedCaptureClickTimeChanged.Add(this, OnCurrentEditor(&ProjectEditor::UpdateSlideTimes));
    preferences.SettingsChanged.Add(this, OnCurrentEditor(&ProjectEditor::StartUpdateSlideThumbnailes));
}

void MainWindow::followOwnEvents()
{
    VisibleChanged += [this] {
        // The exchange lets this happen once, so showing the window again leaves the list where
        // the user scrolled it.
        if (std::exchange(m_isFirstShow, false))
            m_layout.ScrollSlideListToCurrent();
    };
    OnClosing += [this](ClosingEventArg& event) { onClosing(event); };
    OnCloseRefused += [this] { m_exports.CloseAfterPreviewPass(); };
    OnShown += [this] { onShown(); };
}

// These reach the window from its menu, and from any widget that has no use for them.
void MainWindow::forwardEditEvents()
{
    // Makes one handler for both directions: the pointer to member selects Undo or Redo, and the
    // editor is looked up when the event comes, as the project may have changed since.
    const auto toHistory = [](bool (CommandManager::*step)()) {
        return [step](HandleEventArg& event) {
            if (const auto editor = CurrentEditor()) {
                // A drag over the tokens is one step, which cannot be taken back while it is being made.
                if (editor->GetTokenEditDepth() == 0)
                    (editor->GetCommandManager().*step)();
                // Set even when a drag held the step back, so the event does not pass for unused.
                // Without an editor it stays unhandled.
                event.handled = true;
            }
        };
    };
    Undo += toHistory(&CommandManager::Undo);
    Redo += toHistory(&CommandManager::Redo);
    Copy += [this](CopyEventArg& event) {
        if (const auto scriptEditor = getScriptEditor())
            scriptEditor->Copy(event);
    };
    Paste += [this](PasteEventArg& event) {
        if (const auto scriptEditor = getScriptEditor())
            scriptEditor->Paste(event);
    };
}

// Null when the layout has no script panel or the panel has no editor. It is looked up for each
// event because the panels are rebuilt with the project.
Ptr<Widget> MainWindow::getScriptEditor() const
{
    const auto panel = m_layout.Find<ScriptPanel>();
    return panel ? panel->GetScriptEditor() : nullptr;
}

void MainWindow::startTimers()
{
    m_blockRefreshTimer.Start(WatchIntervalMs, OnCurrentEditor(&ProjectEditor::RefreshCurrentSlideBlocks));
    m_presentationWatchTimer.Start(WatchIntervalMs, OnCurrentEditor(&ProjectEditor::CheckSlideLastWriteTime));
}

// Runs the step after the delay, but tries again every 100 ms while a modal frame or a native
// dialog is open. With a delay of 500 ms and a dialog that closes after 730, it looks at about
// 500, 600 and 700 and runs at about 800.
void MainWindow::RunUnprompted(std::uint32_t delayMs, std::function<void()> step)
{
    // The guard drops the step if the window has gone before the timer or the posted call comes.
    const auto tryStep = m_lifetime.Guard([this, step = std::move(step)] {
        if (GUIManager::GetInstance().GetModalFrame() || IsNativeDialogOpen())
            RunUnprompted(DialogPollMs, step);
        else
            ReportFailure(*this, step);
    });
    // Posted, so that it comes after the completion of a dialog that has just closed, which may open the next one.
    UITimer::SetTimer([tryStep](UITimer&) { Application::PostAsyncCall(tryStep); }, delayMs);
}

void MainWindow::onShown()
{
    m_layout.LoadDockStatus();
    UpdateTitle();
    m_updates.CheckDownloadResourceWithDialog();
    showGuideWindowAuto();
    // Due after 200 ms and the guide after 500, so a modal dialog opened by this check holds the
    // guide back, although the guide was scheduled first.
    RunUnprompted(UpdateCheckDelayMs, [this] { m_updates.CheckUpdate(); });
}

void MainWindow::showGuideWindowAuto()
{
    RunUnprompted(GuideDelayMs, [this] {
        // Decided when the step runs: a guide that exists by then was opened by the user, and may
        // have been hidden again, so it is left alone.
        if (!m_guideWindow && CurrentPreferences().GetIsShowGuideAtStart())
            ShowGuideWindow();
    });
}

void MainWindow::ShowGuideWindow()
{
    // Made once and then shown again, since closing it only hides it. As a child frame it ends
    // with this window.
    if (!m_guideWindow) {
        m_guideWindow = CreateGuideWindow();
        AddChildFrame(m_guideWindow);
    }
    m_guideWindow->SetVisible(true);
}

// Has to run while the old editor is still the current one, or its handler would stay attached.
void MainWindow::onProjectChanging()
{
    m_layout.SaveDockStatus();
    if (const auto editor = CurrentEditor())
        editor->CommandExecuted.Remove(this);
}

void MainWindow::onProjectChanged()
{
    m_projectFiles.OnProjectChanged();
    UpdatePanelStructure();

    const auto editor = CurrentEditor();
    if (!editor)
        return;
    editor->CommandExecuted.Add(this, [this] { UpdateTitle(); });
    // A presentation that the user has changed meanwhile is being synchronised already, and is not to be asked about.
    RunUnprompted(PresentationCheckDelayMs, [this, deck = editor->GetProject()->GetPptFilePath()] {
        const auto current = CurrentEditor();
        // The step may have waited behind a dialog. If the project was closed or another
        // presentation came meanwhile, this check is dropped; the later change has scheduled its
        // own.
        if (!current || current->GetProject()->GetPptFilePath() != deck)
            return;
        m_projectFiles.CheckPresentation([this] { m_presentation.CheckPresentationUpdates(); });
    });
}

void MainWindow::onClosing(ClosingEventArg& event)
{
    // The speech program is offered for ending only once the close is certain, so a cancelled
    // close leaves it running.
    event.cancel = !m_projectFiles.ConfirmSaveChanges();
    if (!event.cancel)
        offerToEndKantelo(*this);
}

void MainWindow::OpenProject(const Path& file)
{
    // A file that is refused must not leave the window blank.
    if (!CurrentEditor())
        UpdatePanelStructure();
    m_projectFiles.OpenProject(file);
}

void MainWindow::UpdatePanelStructure()
{
    m_layout.UpdatePanelStructure();
    UpdateTitle();
}

void MainWindow::UpdateTitle()
{
    String title(ProductTitle);
    if (const auto project = CurrentProject()) {
        const bool hasFile = !project->FilePath.IsEmpty();
        if (hasFile)
            title += " - " + project->FilePath.GetFileName();
        // For a changed project saved as demo the title ends in " - demo*", given that file name;
        // without a file the star follows the product title after a space.
        if (CurrentEditor()->HasUnsavedChanges())
            title += hasFile ? "*" : " *";
    }
    SetText(title);
}

}
