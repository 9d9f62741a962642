#pragma once

#include "ZorlinCore/Files/Path.h"

namespace Quillon {

/// Where the program of that name keeps its logs. It is not created.
Zorlin::Path GetLogFolder(Zorlin::StringRef programName);

/// Deletes all but the 200 newest files that lie directly in the folder. The first failure ends it silently.
void TrimLogFolder(const Zorlin::Path& folder);

}
