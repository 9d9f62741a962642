#pragma once

#include "ZorlinCore/Files/Path.h"

#include <exception>
#include <functional>

// A key file is a flat TOML table with the text of a key for each binding name. The user's "key_setting.toml", the
// shipped defaults and exported files are all of this kind.

namespace Quillon {

inline constexpr Zorlin::StringRef KeyFileExtension = "qks";

Zorlin::Path GetDefaultKeyFilePath();

/// Writes the keys that the GUI manager has for every binding of the preferences. Throws Zorlin::IOException.
void WriteKeyFile(const Zorlin::Path& file);

/// Registers the file's keys with the GUI manager; bindings that it does not mention keep theirs. A member that is no
/// text goes to `onBadMember` with its binding name and is skipped. Throws, and changes nothing, for a file that is
/// unreadable or no TOML.
void ReadKeyFile(
    const Zorlin::Path& file, const std::function<void(const std::exception&, Zorlin::StringRef binding)>& onBadMember);

}
