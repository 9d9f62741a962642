#pragma once

#include "ZorlinCore/Files/Path.h"

namespace Quillon {

/// Installs a content package under a progress dialog, with a message loop of its own, and tells the user the outcome.
void InstallContentFileOnStart(const Zorlin::Path& file);

}
