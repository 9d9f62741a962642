/*
 * Runs either the uninstallation or the wizard, depending on the command line, and stays alive
 * until the task program that was started has ended.
 */
#include "Ambrel/AmbrelDialog.h"
#include "Ambrel/TaskLauncher.h"
#include "Pettrin/Common/Names.h"
#include "Pettrin/Common/SetupGui.h"
#include "Pettrin/Common/UninstallInfo.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinGUI/Frames/GUIManager.h"
#include "ZorlinGUI/Native/Application.h"

int main(int argumentCount, char** argumentValues)
{
    using namespace Quillon::Setup;
    using namespace Zorlin;

    const List<String> arguments(argumentValues + 1, argumentValues + argumentCount);
    const bool uninstalls = arguments.Contains(UninstallSwitch);
    const auto testPort = FindTestPort(arguments);
    const Path folder = FileSystem::GetExecutableDirectory();
    // Declared outside the GUI call because the wizard holds a reference to it and Wait needs it
    // after the windows are gone.
    TaskLauncher launcher(testPort);

    // An uninstaller outlasts its uninstallation, and then has not even the font that the GUI starts with.
    if (uninstalls && !launcher.CheckTaskProgram())
        return 0;

    RunWithGui(testPort, [&] {
        if (uninstalls) {
            launcher.LaunchUninstall(ChooseScope(folder));
            return;
        }
        const auto wizard = MakePtr<AmbrelDialog>(launcher, FindInstallation(folder));
        GUI::GUIManager::GetInstance().AddFrame(wizard);
        GUI::Application::Run();
    });
    // Without a started task, as after a cancelled question or a closed wizard, this returns at
    // once.
    launcher.Wait();
    return 0;
}
