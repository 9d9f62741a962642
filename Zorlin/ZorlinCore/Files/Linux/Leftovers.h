#pragma once

#include "ZorlinCore/Files/Path.h"

// A killed process cannot remove its temporary files and folders. Their names say whose they are, so a later one can.
namespace Zorlin::FileSystem {

/// Removes the folder's marked entries that begin with `prefix` and whose process has ended, but none that was marked
/// as work to recover. It leaves those of other users, machines and containers alone, and ignores failures.
void RemoveLeftovers(const Path& folder, StringRef prefix = {});

}
