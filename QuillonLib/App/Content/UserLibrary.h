#pragma once

#include "ZorlinCore/Text/String.h"

#include <optional>

namespace Zorlin {
class ProgressInfo;
class Stream;
}

/// The two ways in which content gets into the user's library.
namespace Quillon::UserLibrary {

/// Brings what installs that were killed part way left in the library to all old, or all new with its record.
void RecoverInterruptedInstalls();

/// Copies the sounds beside the program, leaving the files that are there already. Tells whether all have arrived.
bool CopyShippedSounds();

struct Unpacked {
    bool IsCanceled = false;
    /// The bytes of the package's own content key, if it has one.
    std::optional<Zorlin::String> ContentKey;
};

/// Unpacks the archive of a content package and records its paths, all of it or, when an entry is refused or cannot be
/// written, or it is cancelled, nothing: the library and its record stay as they were, and the failure is thrown.
Unpacked Unpack(Zorlin::Stream& archive, Zorlin::ProgressInfo& progress);

}
