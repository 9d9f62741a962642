#pragma once

#include "Pettrin/Common/Scope.h"
#include "Pettrin/Tasks/TaskReport.h"

#include <functional>

namespace Quillon::Setup {

/// Removes the scope's installation, and the user's data too if the question is answered with true.
/// Throws when it cannot go on; the uninstall entry and the list of files are then left for another try.
void RunUninstallTask(Scope scope, TaskReport& report, const std::function<bool()>& askToRemoveUserData);

/// The part that needs the scope's rights: all but the user's data and the shortcut on the user's desktop.
void UninstallFromScope(Scope scope, TaskReport& report);

}
