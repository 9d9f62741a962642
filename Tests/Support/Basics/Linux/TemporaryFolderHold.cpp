/*
 * Holds up one mkdtemp call of the process until it is let go. The replacement compares the last
 * part of the name with the armed prefix; on a match it disarms the hold, writes a byte to the
 * ready descriptor and waits at the gate before it calls the original. The test class fills and
 * reads the shared record, and leaves closing both descriptors to its user.
 */
#include "Tests/Support/Basics/TemporaryFolderHold.h"

#include <atomic>
#include <dlfcn.h>
#include <filesystem>
#include <mutex>
#include <unistd.h>

namespace {

struct Hold {
    std::mutex Guard;
    std::string Prefix;
    int Ready = -1;
    int Gate = -1;
    bool IsArmed = false;
    bool HasHeld = false;
};

Hold& getHold()
{
    // Made at first use, so that an mkdtemp call during start-up finds it constructed.
    static Hold hold;
    return hold;
}

// Answers whether the name was held, and disarms the hold then.
bool takeHold(const char* name, int& ready, int& gate)
{
    Hold& hold = getHold();
    const std::lock_guard lock(hold.Guard);
    if (!hold.IsArmed || !std::filesystem::path(name).filename().string().starts_with(hold.Prefix))
        return false;
    // One match uses the hold up, so later calls pass. The descriptors are copied out to let the
    // wait happen without the guard, and HasHeld can answer meanwhile.
    hold.IsArmed = false;
    hold.HasHeld = true;
    ready = hold.Ready;
    gate = hold.Gate;
    return true;
}

}

// Takes the place of the C library's.
extern "C" char* mkdtemp(char* name) noexcept
{
    using MakeTemporary = char* (*)(char*);
    static const auto original = reinterpret_cast<MakeTemporary>(dlsym(RTLD_NEXT, "mkdtemp"));
    int ready = -1;
    int gate = -1;
    if (takeHold(name, ready, gate)) {
        const char byte = 'h';
        if (write(ready, &byte, 1) == 1) {
            char ignored = 0;
            // Bytes do not open the gate: on a pipe, the wait ends when every write end is closed,
            // those in copies of the process included, or when a read fails.
            while (read(gate, &ignored, 1) > 0) { }
        }
    }
    return original(name);
}

namespace Testing {

TemporaryFolderHold::TemporaryFolderHold(const std::string& prefix, int ready, int gate)
{
    Hold& hold = getHold();
    const std::lock_guard lock(hold.Guard);
    hold.Prefix = prefix;
    hold.Ready = ready;
    hold.Gate = gate;
    hold.IsArmed = true;
    hold.HasHeld = false;
}

TemporaryFolderHold::~TemporaryFolderHold()
{
    Hold& hold = getHold();
    const std::lock_guard lock(hold.Guard);
    hold.IsArmed = false;
}

bool TemporaryFolderHold::HasHeld() const
{
    Hold& hold = getHold();
    const std::lock_guard lock(hold.Guard);
    return hold.HasHeld;
}

}
