/*
 * Chooses from the arguments how the setup program runs. Without arguments it returns at once.
 * With ElevatedSwitch first, it does the all-users part of a task and reports through
 * ElevatedTask; otherwise it starts the GUI, waits for the main program to end and runs the
 * install or uninstall dialog until the event loop ends.
 */
#include "Pettrin/Common/Names.h"
#include "Pettrin/Common/SetupGui.h"
#include "Pettrin/Tasks/ElevatedTask.h"
#include "Pettrin/Tasks/InstallTask.h"
#include "Pettrin/Tasks/SetupCanceledException.h"
#include "Pettrin/Tasks/System.h"
#include "Pettrin/Tasks/TaskCommandLine.h"
#include "Pettrin/Tasks/UninstallTask.h"
#include "Pettrin/Windows/PettrinDialog.h"
#include "Pettrin/Windows/UnpettrinDialog.h"
#include "ZorlinGUI/Frames/GUIManager.h"
#include "ZorlinGUI/Native/Application.h"

using namespace Quillon::Setup;
using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr int NoArgumentExitCode = -1;

/// Where the installation lies that is installed over or removed; nothing when there is none to remove.
std::optional<Path> findInstallFolder(const TaskCommandLine& line)
{
    if (!line.Uninstalls)
        return line.InstallFolder;
    try {
        return FindInstallFolder(line.TargetScope);
    } catch (const std::runtime_error&) {
        // The uninstallation then fails and says why.
        return std::nullopt;
    }
}

/// Of other users' processes only the administrator's process can see which program they run, and it looks again.
void waitUntilMainProgramEnds(const TaskCommandLine& line)
{
    const auto installFolder = findInstallFolder(line);
    // Without a folder there is no program to wait for. The dialog still opens, so that its task
    // can fail with the reason.
    if (!installFolder)
        return;
    WaitUntilProgramEnds(*installFolder / MainProgramName, [&line] {
        const auto answer = Application::ShowMessageBox(nullptr, GetProgramRunningQuestion(line.Uninstalls), TaskTitle,
            MessageBoxIcon::Warning, MessageBoxButtons::YesNo);
        // Application::Run has not started yet, so events left over from the closed box are
        // handled here before the wait goes on.
        ProcessPendingEvents();
        return answer == MessageBoxResult::Yes;
    });
}

Ptr<TaskDialog> makeDialog(const TaskCommandLine& line)
{
    if (line.Uninstalls)
        return MakePtr<UnpettrinDialog>(line.TargetScope);
    return MakePtr<PettrinDialog>(line.InstallFolder, line.TargetScope);
}

void runInWindow(const TaskCommandLine& line)
{
    // Catches a cancellation thrown on this thread, as while waiting for the main program. One
    // thrown inside the task is caught by runTask on the worker and gets a finish page instead.
    try {
        waitUntilMainProgramEnds(line);
        const auto dialog = makeDialog(line);
        GUIManager::GetInstance().AddFrame(dialog);
        Application::Run();
        // Calls still queued when the loop ends get their turn while the dialog exists. Its
        // destructor, at the end of this block, then waits for the task.
        ProcessPendingEvents();
    } catch (const SetupCanceledException&) {
        const StringRef text
            = line.Uninstalls ? "アンインストールがキャンセルされました" : "インストールがキャンセルされました";
        Application::ShowMessageBox(nullptr, text, TaskTitle, MessageBoxIcon::Warning);
    }
}

int runElevated(const Path& systemRoot, TaskCommandLine line)
{
    // Set whatever the argument said, so that the folder lookup below and the task work on the
    // same scope.
    line.TargetScope = Scope::AllUsers;
    const auto findProgram = [&]() -> std::optional<Path> {
        const auto installFolder = findInstallFolder(line);
        return installFolder ? std::optional(*installFolder / MainProgramName) : std::nullopt;
    };
    return ElevatedTask::Serve(systemRoot, findProgram, [&](TaskReport& report) {
        if (line.Uninstalls)
            UninstallFromScope(Scope::AllUsers, report);
        else
            InstallIntoScope(line.InstallFolder, Scope::AllUsers, report);
    });
}

}

int main(int argumentCount, char** argumentValues)
{
    const List<String> arguments(argumentValues + 1, argumentValues + argumentCount);
    if (arguments.IsEmpty())
        return NoArgumentExitCode;
    // An elevated start takes exactly three arguments: the switch, the system root and one
    // argument that describes the task. With two or four it ends with EXIT_FAILURE.
    if (arguments[0] == ElevatedSwitch)
        return arguments.Count() == 3 ? runElevated(arguments[1], TaskCommandLine::Parse({arguments[2]}))
                                      : EXIT_FAILURE;

    RunWithGui(FindTestPort(arguments), [&] { runInWindow(TaskCommandLine::Parse(arguments)); });
    return 0;
}
