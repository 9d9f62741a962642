#pragma once

#include "Pettrin/Common/Scope.h"

#include <optional>

namespace Quillon::Setup {

/// An uninstall entry, kept as uninstall/<KeyName>.toml in the data folder of its scope.
struct UninstallInfo {
    Zorlin::String KeyName;
    Zorlin::String DisplayIcon;
    Zorlin::String DisplayName;
    Zorlin::String UninstallString;
    Zorlin::String InstallLocation; ///< Stored again as "InstallDirectory", from which it is read.
    Zorlin::String Publisher;
    Zorlin::String Version; ///< Stored again as "DisplayVersion".
    Zorlin::String Comments;
    Zorlin::String URLInfoAbout;
    Zorlin::String HelpLink;
    Zorlin::String URLUpdateInfo;
};

Zorlin::Path GetUninstallInfoPath(Zorlin::StringRef keyName, Scope scope);

/// An empty field leaves the older value as it is; a damaged entry is written anew. Throws when the entry cannot be
/// read or written, with the system's reason.
void WriteUninstallInfo(const UninstallInfo& info, Scope scope);

/// What becomes of an entry that is there but cannot be read.
enum class Unreadable { IsNone, Throws };

/// Nothing when there is no entry, or, unless asked to throw, none that can be read. A value that is missing or no
/// text gives an empty field.
std::optional<UninstallInfo> ReadUninstallInfo(
    Zorlin::StringRef keyName, Scope scope, Unreadable unreadable = Unreadable::IsNone);

/// The scope that a wizard in this folder is concerned with: the one that it is part of, even if the entry is lost, or
/// else all users when they have an entry.
Scope ChooseScope(const Zorlin::Path& wizardFolder);

/// That scope, if its entry names an install folder.
std::optional<Scope> FindInstallation(const Zorlin::Path& wizardFolder);

}
