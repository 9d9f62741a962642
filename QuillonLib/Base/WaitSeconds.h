#pragma once

#include "ZorlinCore/Serialization/BoxingObject.h"

#include <limits>

namespace Quillon {

/// Seconds of a wait, a delay or a margin, as a project holds them and the settings give them to new projects: the
/// time inputs that give them have no upper bound but the largest float.
inline constexpr Zorlin::Serialization::ValueRange<float> WaitSecondsRange{0, std::numeric_limits<float>::max()};

}
