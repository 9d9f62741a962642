#pragma once

#include "ZorlinCore/Text/String.h"

namespace Zorlin {
class ProgressInfo;
class Stream;
}

namespace Quillon {
class Preferences;
}

/// The two ways in which content gets into the user's library.
namespace Quillon::UserLibrary {

/// Brings what installs that were killed part way left in the library to all old, or all new with its record and the
/// package's key among the installed ones.
void RecoverInterruptedInstalls(Preferences& preferences);

/// Copies the sounds beside the program, leaving the files that are there already. Tells whether all have arrived.
bool CopyShippedSounds();

/// Unpacks the archive of a content package, records its paths and adds its key to the installed ones: the package's
/// own or, when it has none or the caller gives a `givenKey`, the fallback key, and then the given key too. All of it
/// or, when an entry is refused or cannot be written, or it is cancelled, nothing: the library, its record and the keys
/// stay as they were, and the failure is thrown. Answers false when cancelled.
bool Unpack(
    Zorlin::Stream& archive, Zorlin::ProgressInfo& progress, Zorlin::StringRef givenKey, Preferences& preferences);

}
