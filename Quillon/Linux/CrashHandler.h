#pragma once

#include "QuillonLib/App/InitParams.h"
#include "ZorlinCore/Files/Path.h"

namespace Quillon {

/// A process that crashes cannot open a window, so it starts the program anew with this option and the dump's path.
inline constexpr const char* ReportCrashOption = "--report-crash";

/// From now on, a fatal signal on any thread writes a dump that is named after the present time, has the user told, and
/// ends the process with exit code 255. Call it before there is another thread.
void InstallCrashHandler(const InitParams& params);

/// Opens the dump's folder and asks the user to send the file in.
void ReportCrash(const Zorlin::Path& dump);

}
