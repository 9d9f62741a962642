#pragma once

#include "Pettrin/Common/Scope.h"
#include "ZorlinCore/Files/Path.h"

#include <functional>
#include <optional>

// What the tasks need of the operating system.
namespace Quillon::Setup {

/// What becomes of a file on a volume that has no trash.
enum class WithoutTrash { Unlink, Keep };

/// Moves a file to the trash, if it exists. Throws FileSystemException.
void ShellDelete(const Zorlin::Path& path, WithoutTrash fallback);

/// Whether a process runs this very program file, as a copy of the same name elsewhere does not. Only the processes
/// that this process may look into count: with a user's rights that leaves out other users', which is enough for the
/// user's own installation, and an administrator sees them all.
bool IsProgramRunning(const Zorlin::Path& program);

/// Asks until the program no longer runs, and waits a second after each answer. Throws SetupCanceledException when
/// `askToEnd` returns false.
void WaitUntilProgramEnds(const Zorlin::Path& program, const std::function<bool()>& askToEnd);

/// What the question that `WaitUntilProgramEnds` asks says, for the task that waits: an uninstallation speaks of
/// uninstalling.
Zorlin::StringRef GetProgramRunningQuestion(bool uninstalls);

bool IsWritable(const Zorlin::Path& path);

/// The version that a program's file carries, if it does.
std::optional<Zorlin::String> GetFileVersion(const Zorlin::Path& program);

}
