#pragma once

#include "ZorlinCore/Files/Path.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Kantelo {

/// Why the voice file cannot be read whole, in the system's words; none when it can. A pipe would hold its reader
/// forever, and a device or a folder is no voice, so only a regular file of at most `maxBytes` can. Opening it waits
/// for nothing. A failure that is not the file's throws instead: TooFewFilesError when the process or the system is
/// out of descriptors, IOException when out of memory.
std::optional<std::string> FindUnreadableVoiceReason(const Zorlin::Path& path, std::uint64_t maxBytes);

}
