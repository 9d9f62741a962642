#pragma once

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

// Keeps those of that name from answering, so that a request to them stays under way.
void FreezeDesktopProcess(Zorlin::StringRef name);

// Kills those of that name, waits for their end and returns the first. Throws when there is none.
DesktopProcess KillDesktopProcess(Zorlin::StringRef name);

// The process dies on the spot, with no chance to clean up, when a write takes one of its files beyond this size.
void KillAtFileSize(int processId, std::size_t bytes);

// Mounts a small disk on the folder, seen only by this process and the programs that it starts from now on.
class SmallDisk {
public:
    static constexpr std::size_t Size = 8 << 20;

    explicit SmallDisk(Zorlin::Path folder);
    ~SmallDisk();

    // False where this user may not have a mount namespace.
    bool IsMounted() const { return m_isMounted; }
    void Fill();
    void Free();

private:
    const Zorlin::Path m_folder;
    const Zorlin::Path m_filler = m_folder / "filler";
    const bool m_isMounted;
};

}
