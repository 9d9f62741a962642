#pragma once

#include "ZorlinCore/Files/Path.h"

// A killed process cannot remove its temporary files and folders. Their names mark them, and its lock on them ends
// with it, so a later one can.
namespace Zorlin::FileSystem {

/// Removes the folder's marked entries that begin with `prefix` and that nobody works on any more, but none that was
/// marked as work to recover. It leaves those of other users alone, and those that earlier versions marked in other
/// machines and containers, and ignores failures.
void RemoveLeftovers(const Path& folder, StringRef prefix = {});

}
