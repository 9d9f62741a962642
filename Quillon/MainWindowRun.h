#pragma once

#include "ZorlinCore/Files/Path.h"

namespace Quillon {

/// Opens the main window on the file of the command line, which need not exist, and returns when it has closed.
void RunMainWindow(const Zorlin::Path& startFile);

}
