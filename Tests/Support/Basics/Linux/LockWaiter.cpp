#include "Tests/Support/Basics/LockWaiter.h"

#include "Tests/Support/Basics/Wait.h"

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace Testing {

namespace {

// A waiter's line reads "1: -> FLOCK  ADVISORY  WRITE PID MAJOR:MINOR:INODE 0 EOF".
bool isWaitingForLock(int process)
{
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, arrow, kind, mode, access, owner;
        fields >> number >> arrow >> kind >> mode >> access >> owner;
        if (arrow == "->" && kind == "FLOCK" && owner == std::to_string(process))
            return true;
    }
    return false;
}

// Ended, and not yet waited for. The state follows the name, which is in parentheses and may hold any character.
bool hasEnded(int process)
{
    std::string status;
    std::getline(std::ifstream("/proc/" + std::to_string(process) + "/stat"), status);
    const size_t nameEnd = status.rfind(')');
    return nameEnd == std::string::npos || (nameEnd + 2 < status.size() && status[nameEnd + 2] == 'Z');
}

}

LockWait WaitUntilWaitingForLock(int process)
{
    LockWait found = LockWait::TimedOut;
    const bool seen = WaitUntil(
        [&] {
            if (isWaitingForLock(process))
                found = LockWait::Waiting;
            else if (hasEnded(process))
                found = LockWait::Ended;
            return found != LockWait::TimedOut;
        },
        std::chrono::seconds(60));
    return seen ? found : LockWait::TimedOut;
}

HoldingChild::HoldingChild(const std::function<void()>& take, const std::function<void()>& last)
{
    int taken[2] = {};
    if (pipe2(taken, O_CLOEXEC) != 0 || pipe2(m_release, O_CLOEXEC) != 0)
        return;
    m_process = std::make_unique<ChildProcess>([&] {
        close(taken[0]);
        close(m_release[1]);
        take();
        const char told = 't';
        if (write(taken[1], &told, 1) != 1)
            return 1;
        char byte = 0;
        if (read(m_release[0], &byte, 1) != 1)
            return 1;
        last();
        return 0;
    });
    close(taken[1]);
    close(m_release[0]);
    char byte = 0;
    m_hasTaken = read(taken[0], &byte, 1) == 1;
    close(taken[0]);
}

HoldingChild::~HoldingChild()
{
    if (m_release[1] >= 0)
        close(m_release[1]);
}

int HoldingChild::Release()
{
    // A byte, since other copies of this process that were made meanwhile hold this end of the pipe as well.
    const char told = 'r';
    if (!m_process || write(m_release[1], &told, 1) != 1)
        return -1;
    return m_process->Wait();
}

}
