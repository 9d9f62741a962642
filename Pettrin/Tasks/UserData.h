#pragma once

#include "Pettrin/Tasks/FileList.h"

namespace Quillon::Setup {

/// The files that go when the user asks for it: settings, logs, the projects' caches, working files and downloaded
/// content. Favourites, recent projects, crash dumps and the user's own sounds are not among them.
Zorlin::List<InstalledEntry> CollectUserData();

/// Brings what content installs that were killed left in the user's library back to all old or all new, with their
/// record, so that the record tells all that they put there: before the content goes with the settings, or, when
/// both stay, with the keys in the settings too, since no start of the program may come again to do it. Failures
/// are logged.
void RecoverContentInstalls(bool keepsSettings);

}
