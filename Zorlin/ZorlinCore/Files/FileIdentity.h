#pragma once

#include "ZorlinCore/Files/Path.h"

#include <cstdint>
#include <optional>

namespace Zorlin {

/// A file as the system knows it, whatever name, link or open handle leads to it: its device and its number there.
struct FileIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;

    bool operator==(const FileIdentity&) const = default;

    /// Links are followed. Nothing when the path leads to no file that may be looked at.
    static std::optional<FileIdentity> Of(const Path& path);
};

/// Whether the two paths lead to one file or folder, through links, other spellings or second names. False when either
/// leads to none.
bool IsSameFile(const Path& first, const Path& second);

}
