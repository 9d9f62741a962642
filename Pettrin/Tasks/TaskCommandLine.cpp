/*
 * Turns the argument list into the task to run, its folder and its scope.
 */
#include "Pettrin/Tasks/TaskCommandLine.h"

#include "Pettrin/Common/Names.h"
#include "ZorlinCore/Files/FileSystem.h"

namespace Quillon::Setup {

using namespace Zorlin;

TaskCommandLine TaskCommandLine::Parse(const List<String>& arguments)
{
    TaskCommandLine line;
    const String& first = arguments.at(0);
    line.Uninstalls = first == UninstallSwitch;
    if (!line.Uninstalls && !first.IsEmpty())
        line.InstallFolder = FileSystem::GetAbsolutePath(first);
    // The search skips the first argument, so this switch in first place is taken as a folder
    // name.
    if (std::find(arguments.begin() + 1, arguments.end(), AllUsersSwitch) != arguments.end())
        line.TargetScope = Scope::AllUsers;
    return line;
}

}
