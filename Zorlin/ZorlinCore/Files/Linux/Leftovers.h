#pragma once

#include "ZorlinCore/Files/Path.h"

// A killed process cannot remove its temporary files and folders. Their names say whose they are, so a later one can.
namespace Zorlin::FileSystem {

/// Removes the folder's entries that were marked with this very prefix and whose process has ended: those of another
/// prefix may hold work that is not this caller's to throw away. It leaves those of other users, machines and
/// containers alone, and ignores failures.
void RemoveLeftovers(const Path& folder, StringRef prefix);

}
