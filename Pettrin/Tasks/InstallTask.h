#pragma once

#include "Pettrin/Common/Scope.h"
#include "Pettrin/Tasks/TaskReport.h"

namespace Quillon::Setup {

/// Installs from the folder of this program. Throws when it cannot go on; nothing is undone.
void RunInstallTask(const Zorlin::Path& installFolder, Scope scope, TaskReport& report);

/// The part that needs the scope's rights: all but the shortcut on the user's desktop.
void InstallIntoScope(const Zorlin::Path& installFolder, Scope scope, TaskReport& report);

}
