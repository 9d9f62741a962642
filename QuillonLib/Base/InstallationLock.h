#pragma once

#include "ZorlinCore/Files/EntryLock.h"

#include <optional>

namespace Quillon {

/// Held by the uninstaller from its last look for a running Sprevik until it has removed the installation, and for a
/// moment by each Sprevik as it starts: no Sprevik of this user starts in between to write its settings back once they
/// have gone. The lock is on the installation's main program itself, so that every program of every user finds the same
/// one, whatever its environment, and nothing is left in the folder that uninstalling empties.
class InstallationLock {
public:
    /// Waits until it holds the lock. Throws Zorlin::FileSystemException when no lock can be had, as when the program
    /// is missing.
    explicit InstallationLock(const Zorlin::Path& mainProgram);

private:
    Zorlin::EntryLock m_lock;
};

/// For the start of the program: waits while an uninstaller removes this program's installation, and tells whether
/// the program is still there. `startedAs` is the path or name that it was started by (its first argument), since the
/// file may have gone to the trash, and taken this process's own name for it along, before the process looks. Where no
/// lock can be had, or that is no path to the program, it starts as ever.
bool IsStillInstalled(const Zorlin::Path& startedAs);

}
