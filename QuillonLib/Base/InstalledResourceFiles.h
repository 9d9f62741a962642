#pragma once

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/StagedInstall.h"
#include "ZorlinCore/Text/String.h"

#include <set>

// The record of the paths that content packages have unpacked, from which the uninstaller removes them.
namespace Quillon {

class Preferences;

/// Adds the recorded paths to the set. A missing or damaged record adds nothing.
void LoadInstalledResourceFiles(std::set<Zorlin::String>& paths);

/// Replaces the record, and tells whether it is on the disk. A failure is logged.
bool SaveInstalledResourceFiles(const std::set<Zorlin::String>& paths);

/// An install's record holds the paths that it unpacked, which are absolute, and the key that names its package after
/// this mark. A killed install's record, taken up at the next start, so adds the key as well as the paths.
inline constexpr Zorlin::StringRef InstalledKeyMark = "key:";

/// An install whose files stand in the library but whose record or key could not be saved, with the reason's error
/// number. The next start records it. Its text is the whole sentence for the user, which names the library.
class UnrecordedContentException : public Zorlin::IOException {
public:
    using IOException::IOException;
};

/// The user's sentence for an install into the library, or the uninstaller's lock of it, that the library refused, as
/// an IOException with the refusal's error number.
[[noreturn]] void ThrowForTheUser(const Zorlin::StagedInstallRefusedException& refusal);

/// Adds what an install unpacked to the record, from which the uninstaller removes it, and then its key to the
/// installed ones. Both add harmlessly what is there already. Throws UnrecordedContentException when either is not
/// on the disk.
/// Without the preferences, the keys are not kept, as for an uninstallation that removes the settings with the
/// content.
Zorlin::StagedInstall::Recorder MakeInstalledContentRecorder(Preferences* preferences);

/// Brings the content installs that were killed in the user's library back to all old or all new, with their record
/// and, given the preferences, their keys. Failures are logged. Given the library's lock, they are recovered under it.
void RecoverInterruptedContentInstalls(Preferences* preferences, const Zorlin::EntryLock* libraryLock = nullptr);
/// The same for a program without a store of settings, such as the uninstaller: the keys go straight into the
/// settings file.
void RecoverInterruptedContentInstallsIntoSettingsFile(const Zorlin::EntryLock* libraryLock = nullptr);

}
