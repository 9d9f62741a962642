#include "Pettrin/Common/Names.h"
#include "Pettrin/Common/SetupGui.h"
#include "Pettrin/Common/UninstallInfo.h"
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

#include <thread>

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
    const auto info = ReadUninstallInfo(ProductKeyName, line.TargetScope);
    return info ? std::optional(Path(info->InstallLocation)) : std::nullopt;
}

void waitUntilMainProgramEnds(const TaskCommandLine& line)
{
    const auto installFolder = findInstallFolder(line);
    if (!installFolder)
        return;
    constexpr StringRef Question
        = "\"Sprevik\"が起動中です。インストールを継続するには\"Sprevik\"を終了して「はい」をクリックしてください。\r\n"
          "インストールを中止する場合は「いいえ」をクリックしてください。";
    while (IsProgramRunning(*installFolder / MainProgramName, line.TargetScope)) {
        const auto answer = Application::ShowMessageBox(
            nullptr, Question, TaskTitle, MessageBoxIcon::Warning, MessageBoxButtons::YesNo);
        if (answer != MessageBoxResult::Yes)
            ZORLIN_THROW(SetupCanceledException("Sprevik is running"));
        ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
}

Ptr<TaskDialog> makeDialog(const TaskCommandLine& line)
{
    if (line.Uninstalls)
        return MakePtr<UnpettrinDialog>(line.TargetScope);
    return MakePtr<PettrinDialog>(line.InstallFolder, line.TargetScope);
}

void runInWindow(const TaskCommandLine& line)
{
    try {
        waitUntilMainProgramEnds(line);
        const auto dialog = makeDialog(line);
        GUIManager::GetInstance().AddFrame(dialog);
        Application::Run();
        ProcessPendingEvents();
    } catch (const SetupCanceledException&) {
        const StringRef text
            = line.Uninstalls ? "アンインストールがキャンセルされました" : "インストールがキャンセルされました";
        Application::ShowMessageBox(nullptr, text, TaskTitle, MessageBoxIcon::Warning);
    }
}

int runElevated(const Path& systemRoot, const TaskCommandLine& line)
{
    return ElevatedTask::Serve(systemRoot, [&](TaskReport& report) {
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
    if (arguments[0] == ElevatedSwitch)
        return arguments.Count() == 3 ? runElevated(arguments[1], TaskCommandLine::Parse({arguments[2]}))
                                      : EXIT_FAILURE;

    RunWithGui(FindTestPort(arguments), [&] { runInWindow(TaskCommandLine::Parse(arguments)); });
    return 0;
}
