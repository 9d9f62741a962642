#pragma once

#include "Pettrin/Tasks/FileList.h"
#include "ZorlinCore/Files/EntryLock.h"

#include <optional>

namespace Quillon::Setup {

/// The files that go when the user asks for it: settings, logs, the projects' caches, working files and downloaded
/// content. Favourites, recent projects, crash dumps and the user's own sounds are not among them.
Zorlin::List<InstalledEntry> CollectUserData();

/// Brings what content installs that were killed left in the user's library back to all old or all new, with their
/// record, so that the record tells all that they put there: before the content goes with the settings, or, when
/// both stay, with the keys in the settings too, since no start of the program may come again to do it. Failures
/// are logged.
/// Under the library's lock, when given.
void RecoverContentInstalls(bool keepsSettings, const Zorlin::EntryLock* libraryLock);

/// Holds the lock that content installs take on the user's library, so that none runs while what they put there is
/// recovered and removed. A missing library is not made, and so not locked. Throws IOException (EBUSY) when an install
/// holds it.
class ContentLibraryLock {
public:
    ContentLibraryLock();

    /// Nothing when the library is missing.
    const Zorlin::EntryLock* Get() const { return m_lock ? &*m_lock : nullptr; }

private:
    std::optional<Zorlin::EntryLock> m_lock;
};

}
