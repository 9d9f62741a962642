#pragma once

#include "Pettrin/Tasks/TaskReport.h"
#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/List.h"

#include <optional>

// The lists of files to install and of installed files. Neither is trusted to stay in its folder.
namespace Quillon::Setup {

class SourceFolder;

/// Where the path, absolute or relative to the folder, really lies; nothing unless that is below the folder once all
/// links are resolved. When the path itself names a link, the answer is the link and not its target.
std::optional<Zorlin::Path> ResolveBelow(const Zorlin::Path& folder, const Zorlin::Path& path);

/// The same for a line of a list, which has to be relative. Throws std::runtime_error with a text for the user.
Zorlin::Path RequireBelow(const Zorlin::Path& folder, Zorlin::StringRef line);

/// The files that "install.txt" names, relative to the installation source. A line that leaves the source is reported
/// as a failure. Throws when the list is missing, unreadable or one that the source's scope may not take.
Zorlin::List<Zorlin::String> ReadInstallList(const SourceFolder& source, TaskReport& report);

struct InstalledEntry {
    Zorlin::Path File; ///< As ResolveBelow gives it.
    Zorlin::String Message = {}; ///< Shown while it is removed; empty names the file.
    bool IsUserData = false; ///< It cannot be made again, so it stays where there is no trash.
    bool IsNeededForRetry = false; ///< It stays once another file could not be removed.
};

/// The existing files that "installed.txt" names; none without that list, and nothing when it cannot be read.
std::optional<Zorlin::List<InstalledEntry>> ReadInstalledList(const Zorlin::Path& installFolder);
void WriteInstalledList(const Zorlin::Path& installFolder, const Zorlin::List<Zorlin::String>& files);

/// Moves the files to the trash, the last one first, and removes each one's folder if that leaves it empty.
/// Returns a text for each file that could not be removed.
Zorlin::List<Zorlin::String> RemoveFiles(const Zorlin::List<InstalledEntry>& entries, TaskReport& report);

/// The same, and at last "installed.txt", unless a file is left.
Zorlin::List<Zorlin::String> RemoveInstalledFiles(
    const Zorlin::Path& installFolder, const Zorlin::List<InstalledEntry>& entries, TaskReport& report);

/// Whether the folder holds "installed.txt", as every installation does from its first step on.
bool HasInstalledList(const Zorlin::Path& folder);

/// The task program and the files that it needs to run, which another attempt at uninstalling needs too.
bool IsPartOfTaskProgram(Zorlin::StringRef line);

/// "name:reason", as the failed page lists it.
Zorlin::String DescribeFailure(Zorlin::StringRef name, const std::exception& exception);

}
