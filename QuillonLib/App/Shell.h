#pragma once

#include "ZorlinCore/Files/Path.h"

namespace Quillon {

/// Has the desktop open a web address, or the file or folder of an absolute path. A failure is only logged.
void OpenWithShell(Zorlin::StringRef target);

/// Has the file manager show the file in its folder, or tells the user that it cannot. GUI thread only.
void ShowInExplorer(const Zorlin::Path& file);

}
