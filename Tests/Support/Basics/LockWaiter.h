#pragma once

#include "Tests/Support/Basics/KilledChild.h"

#include <functional>
#include <memory>
#include <ostream>

namespace Testing {

enum class LockWait { Waiting, Ended, TimedOut };

inline void PrintTo(LockWait wait, std::ostream* output)
{
    constexpr const char* Names[] = {"Waiting", "Ended", "TimedOut"};
    *output << Names[static_cast<int>(wait)];
}

// Waits until the process waits for a lock that another holds (flock, as the system's list of locks tells), or has
// ended, whichever comes first; a process that ends without waiting was not kept out. The limit is generous, for a busy
// machine.
LockWait WaitUntilWaitingForLock(int process);

// Another process that takes something, such as a lock, and holds it until Release, which has it run its last step
// and end. Not this process holds the lock, since a copy of this one that is made meanwhile would hold it too.
class HoldingChild {
public:
    // Returns once the process has run `take`.
    HoldingChild(const std::function<void()>& take, const std::function<void()>& last);
    ~HoldingChild();
    HoldingChild(const HoldingChild&) = delete;
    HoldingChild& operator=(const HoldingChild&) = delete;

    // Whether `take` ran to its end.
    bool HasTaken() const { return m_hasTaken; }
    // Lets it run its last step, and waits for its end: 0 when that step ran to its end.
    int Release();

private:
    int m_release[2] = {-1, -1};
    std::unique_ptr<ChildProcess> m_process;
    bool m_hasTaken = false;
};

}
