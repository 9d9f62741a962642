#pragma once

#include "Pettrin/Common/Scope.h"
#include "Pettrin/Tasks/TaskReport.h"

#include "ZorlinCore/Files/Path.h"

#include <functional>
#include <optional>

namespace Quillon::Setup {

/// The folder of the scope's installation, as its entry tells it, or, without an entry, the folder of this program when
/// it holds the list of an installation, as a first installation that was killed before its entry leaves it. Nothing
/// when there is neither, or the entry names no absolute folder. Throws when the entry cannot be read.
std::optional<Zorlin::Path> FindInstallFolder(Scope scope);

/// Removes the scope's installation, and the user's data too if the question is answered with true.
/// Throws when it cannot go on; the uninstall entry and the list of files are then left for another try.
void RunUninstallTask(Scope scope, TaskReport& report, const std::function<bool()>& askToRemoveUserData);

/// The part that needs the scope's rights: all but the user's data and the shortcut on the user's desktop.
void UninstallFromScope(Scope scope, TaskReport& report);

}
