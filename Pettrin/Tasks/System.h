#pragma once

#include "Pettrin/Common/Scope.h"
#include "ZorlinCore/Files/Path.h"

#include <optional>

// What the tasks need of the operating system.
namespace Quillon::Setup {

/// What becomes of a file on a volume that has no trash.
enum class WithoutTrash { Unlink, Keep };

/// Moves a file to the trash, if it exists. Throws FileSystemException.
void ShellDelete(const Zorlin::Path& path, WithoutTrash fallback);

/// Whether a process runs this very program file, as a copy of the same name elsewhere does not. Processes of other
/// users count only for the installation for all users, since no other user runs a copy of one user's own.
bool IsProgramRunning(const Zorlin::Path& program, Scope scope);

bool IsWritable(const Zorlin::Path& path);

/// The version that a program's file carries, if it does.
std::optional<Zorlin::String> GetFileVersion(const Zorlin::Path& program);

}
