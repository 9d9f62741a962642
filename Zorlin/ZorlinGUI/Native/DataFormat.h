#pragma once

#include "ZorlinCore/Text/String.h"

#include <cstdint>

namespace Zorlin::GUI {

/// Identifies a kind of data on the clipboard or in a drag. Numbers hold within one process; names across processes.
using DataFormat = std::uint32_t;

namespace DataFormats {

inline constexpr DataFormat Text = 13; ///< UTF-8.
inline constexpr DataFormat Files = 15;

/// The number of the named format, the same at every call. Any thread may call it, also before there is a GUI.
DataFormat Register(StringRef name);

/// The name under which the format was registered; empty for any other number.
String GetName(DataFormat format);

}

}
