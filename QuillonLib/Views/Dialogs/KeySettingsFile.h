#pragma once

#include "ZorlinCore/Files/Path.h"

#include <exception>
#include <functional>

// A key file is a flat TOML table with the text of a key for each binding name. The user's "key_setting.toml", the
// shipped defaults and exported files are all of this kind.

namespace Quillon {

inline constexpr Zorlin::StringRef KeyFileExtension = "qks";
/// The first sentence of what the user is told when a key file cannot be loaded, or a key of it.
inline constexpr Zorlin::StringRef KeyFileLoadFailure = "キー設定の読み込みに失敗しました.";

Zorlin::Path GetDefaultKeyFilePath();

/// Writes the keys that the GUI manager has for every binding of the preferences. Throws Zorlin::IOException.
void WriteKeyFile(const Zorlin::Path& file);

/// Registers the file's keys with the GUI manager; bindings that it does not mention keep theirs. A member that is no
/// text goes to `onBadMember` with its binding name and is skipped. Throws, and changes nothing, for a file that is
/// unreadable or no TOML.
void ReadKeyFile(
    const Zorlin::Path& file, const std::function<void(const std::exception&, Zorlin::StringRef binding)>& onBadMember);

/// What the user is told of a file that ReadKeyFile refused with `exception`: why it could not be read, or that it is
/// no key file.
Zorlin::String ExplainKeyFileFailure(const std::exception& exception, const Zorlin::Path& file);

}
