#pragma once

#include "ZorlinCore/Text/String.h"

#include <set>

// The record of the paths that content packages have unpacked, from which the uninstaller removes them.
namespace Quillon {

/// Adds the recorded paths to the set. A missing or damaged record adds nothing.
void LoadInstalledResourceFiles(std::set<Zorlin::String>& paths);

/// Replaces the record, and tells whether it is on the disk. A failure is logged.
bool SaveInstalledResourceFiles(const std::set<Zorlin::String>& paths);

}
