#pragma once

#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/List.h"

namespace Quillon {

/// A description of the computer, for support requests. What cannot be found out keeps its default.
struct SystemInfo {
    /// Reads the description from the system's files below `root`.
    static SystemInfo Read(const Zorlin::Path& root = "/");

    Zorlin::String OsName = "Unknown"; ///< With the architecture.
    Zorlin::String OsBuildNumber; ///< The kernel's release.
    Zorlin::String CpuName;
    Zorlin::String BiosManufacturer;
    /// Decimal numbers of bytes. Only the administrator may ask for the modules, so the total stands as the one entry.
    Zorlin::List<Zorlin::String> MemoryCapacities;
    Zorlin::List<Zorlin::String> NetworkAdapterNames;
    Zorlin::List<Zorlin::String> VideoControllerNames;
    Zorlin::List<Zorlin::String> VideoDriverVersions; ///< One for each video controller.
};

/// The description of this computer, which only the first call of a run collects. Any thread may ask.
const SystemInfo& CollectSystemInfo();

}
