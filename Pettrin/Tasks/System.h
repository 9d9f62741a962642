#pragma once

#include "ZorlinCore/Files/Path.h"

#include <optional>

// What the tasks need of the operating system.
namespace Quillon::Setup {

/// What becomes of a file on a volume that has no trash.
enum class WithoutTrash { Unlink, Keep };

/// Moves a file to the trash, if it exists. Throws FileSystemException.
void ShellDelete(const Zorlin::Path& path, WithoutTrash fallback);

/// Whether a process of any user runs a program with exactly this file name.
bool IsProgramRunning(Zorlin::StringRef fileName);

bool IsWritable(const Zorlin::Path& path);

/// The version that a program's file carries, if it does.
std::optional<Zorlin::String> GetFileVersion(const Zorlin::Path& program);

}
