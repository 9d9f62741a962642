#pragma once

#include "Pettrin/Tasks/FileList.h"

namespace Quillon::Setup {

/// The files that go when the user asks for it: settings, logs, the projects' caches, working files and downloaded
/// content. Favourites, recent projects, crash dumps and the user's own sounds are not among them.
Zorlin::List<InstalledEntry> CollectUserData();

}
