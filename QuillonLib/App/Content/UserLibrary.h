#pragma once

#include "ZorlinCore/Text/String.h"

#include <optional>

namespace Zorlin {
class ProgressInfo;
}

/// The two ways in which content gets into the user's library.
namespace Quillon::UserLibrary {

/// Copies the sounds beside the program, leaving the files that are there already. Tells whether all have arrived.
bool CopyShippedSounds();

struct Unpacked {
    bool IsCanceled = false;
    /// The bytes of the package's own content key, if it has one.
    std::optional<Zorlin::String> ContentKey;
};

/// Unpacks the archive of a content package, and records its paths unless it is cancelled. An entry that cannot be
/// written or points out of the library is left out; the first such failure is thrown once the others are unpacked.
Unpacked Unpack(Zorlin::StringRef archive, Zorlin::ProgressInfo& progress);

}
