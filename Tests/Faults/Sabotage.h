#pragma once

#include "Tests/Support/Basics/SmallDisk.h"
#include "ZorlinCore/Files/Path.h"
#include "ZorlinCore/List.h"
#include "ZorlinCore/Text/String.h"

namespace Testing {

// A running process of this test's own desktop. Those of other desktops are never listed.
struct DesktopProcess {
    int Id = 0;
    Zorlin::String Name;
    Zorlin::List<Zorlin::String> Arguments;
};

Zorlin::List<DesktopProcess> ListDesktopProcesses();

// Keeps those of that name from answering, so that a request to them stays under way, and lets them go on again.
void FreezeDesktopProcess(Zorlin::StringRef name);
void ThawDesktopProcess(Zorlin::StringRef name);

// Waits until a process of that name has been asked something that it has not yet read: a connection that it has not
// taken, or bytes on one that it has. Throws when none is asked in time.
void WaitUntilAsked(Zorlin::StringRef name);

// Kills those of that name, waits for their end and returns the first. Throws when there is none.
DesktopProcess KillDesktopProcess(Zorlin::StringRef name);

// The process dies on the spot, with no chance to clean up, when a write takes one of its files beyond this size.
void KillAtFileSize(int processId, std::size_t bytes);

}
