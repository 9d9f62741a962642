#pragma once

#include "ZorlinCore/Files/Path.h"

#include <optional>

namespace Quillon {

/// Has the desktop open a web address, or the file or folder of an absolute path. Returns why it could not.
std::optional<Zorlin::String> OpenWithShell(Zorlin::StringRef target);
/// The same, and tells the user when the desktop cannot, naming the target. GUI thread only.
void OpenWithShellOrTell(Zorlin::StringRef target);

/// Has the file manager show the file in its folder, or tells the user that it cannot. GUI thread only.
void ShowInExplorer(const Zorlin::Path& file);

}
