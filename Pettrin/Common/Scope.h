#pragma once

#include "ZorlinCore/Files/Path.h"

namespace Quillon::Setup {

enum class Scope { ThisUser, AllUsers };

/// Names a folder that stands in for "/" wherever the installer touches the machine: opt, usr/local/share and proc.
inline constexpr const char* SystemRootVariable = "SPREVIK_INSTALL_ROOT";

/// "/", unless that variable redirects it.
Zorlin::Path GetSystemRoot();
Zorlin::Path GetSystemFolder(Zorlin::StringRef relativePath);

/// Where the wizard installs to. Empty when it cannot be determined.
Zorlin::Path GetInstallFolder(Scope scope);

/// The XDG data folder that holds the scope's uninstall entry, association and menu entry.
/// Throws InvalidOperationException when it cannot be determined.
Zorlin::Path GetDataFolder(Scope scope);

bool IsSameFolder(const Zorlin::Path& first, const Zorlin::Path& second);

}
