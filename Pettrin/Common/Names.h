#pragma once

#include "ZorlinCore/Text/StringRef.h"

namespace Quillon::Setup {

/// Names the product's uninstall entry.
inline constexpr Zorlin::StringRef ProductKeyName = "{7C1E5B52-3A9D-4F60-B8E4-2D6A90C47F13}";

inline constexpr Zorlin::StringRef MainProgramName = "Sprevik";
inline constexpr Zorlin::StringRef WizardName = "Ambrel";
inline constexpr Zorlin::StringRef TaskProgramName = "Pettrin";
/// The wizard's copy in the install folder.
inline constexpr Zorlin::StringRef UninstallerName = "uninstall";

inline constexpr Zorlin::StringRef UninstallSwitch = "/uninstall";
inline constexpr Zorlin::StringRef AllUsersSwitch = "/all";

}
