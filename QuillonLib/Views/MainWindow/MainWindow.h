#pragma once

#include "QuillonLib/Views/MainWindow/DialogFlows.h"
#include "QuillonLib/Views/MainWindow/EditingFlows.h"
#include "QuillonLib/Views/MainWindow/ExportFlows.h"
#include "QuillonLib/Views/MainWindow/PanelLayout.h"
#include "QuillonLib/Views/MainWindow/PresentationFlows.h"
#include "QuillonLib/Views/MainWindow/ProjectFileFlows.h"
#include "QuillonLib/Views/MainWindow/UpdateFlows.h"
#include "ZorlinGUI/Controls/ScopedTimer.h"
#include "ZorlinGUI/Docking/DockMainWindow.h"

namespace Quillon {

/// The application's one top-level window. It shows the start page or the panels of the current project, and owns the
/// commands, which menus, keys and panels run by name and the flow classes carry out.
///
/// It must end before the application object does.
class MainWindow final : public Zorlin::GUI::DockMainWindow {
public:
    /// The window is empty until one of the next three operations has run.
    MainWindow();
    /// Saves the keys and the state of the panels.
    ~MainWindow() override;

    /// Shows the start page or the current project.
    void UpdatePanelStructure();
    /// Both ask nothing about the open project, report their failures, and work before the window is opened.
    void OpenProject(const Zorlin::Path& file);
    void ImportPpt(const Zorlin::Path& file) { m_presentation.ImportPpt(file); }

    void UpdateTitle();
    /// Gives the commands the keys that the GUI manager holds now.
    void ApplyShortcutSettings();
    /// Writes the keys that the GUI manager holds now for the next start; a failure is only logged.
    static void SaveShortcutKeys();
    void ShowGuideWindow();

    /// Asks about unsaved changes. True when the open project may be given up.
    bool ConfirmSaveChanges() { return m_projectFiles.ConfirmSaveChanges(); }

    /// Runs a step that the user has not asked for, after the delay and once no dialog is open: a window that opened
    /// over a message box would hide it and take no input. What the step throws is reported.
    void RunUnprompted(std::uint32_t delayMs, std::function<void()> step);

private:
    // MainWindowCommands.cpp
    void createCommands();
    void addCommand(Zorlin::StringRef name, Zorlin::StringRef label, Zorlin::ActionEvent::Action action,
        Zorlin::ActionEvent::Predicate isEnabled = {});
    void addFileCommands();
    void addEditCommands();
    void addClipboardCommands();
    void addPreviewCommands();
    void addApplicationCommands();
    void showTextSearch();
    void showTextReplace();
    void togglePlayPause();

    // MainWindowKeys.cpp
    void loadShortcutKeys();

    void createMenus();
    void followApplication();
    void followOwnEvents();
    void forwardEditEvents();
    void startTimers();
    void onShown();
    void showGuideWindowAuto();
    void onProjectChanging();
    void onProjectChanged();
    void onClosing(Zorlin::GUI::ClosingEventArg& event);
    Zorlin::Ptr<Zorlin::GUI::Widget> getScriptEditor() const;

    PanelLayout m_layout{*this};
    ProjectFileFlows m_projectFiles{*this};
    ExportFlows m_exports{*this};
    PresentationFlows m_presentation{*this, m_projectFiles, m_exports};
    DialogFlows m_dialogs{*this, m_presentation};
    EditingFlows m_editing{*this};
    UpdateFlows m_updates{*this};

    Zorlin::Ptr<Zorlin::GUI::Window> m_guideWindow;
    Zorlin::GUI::ScopedTimer m_blockRefreshTimer;
    Zorlin::GUI::ScopedTimer m_presentationWatchTimer;
    Lifetime m_lifetime;
    bool m_isFirstShow = true;
};

}
