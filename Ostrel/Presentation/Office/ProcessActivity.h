#pragma once

#include <chrono>

namespace Ostrel::Office {

/// What the system tells of a process, to tell one that is slow from one that has stopped.
struct ProcessActivity {
    /// Ended, or a zombie.
    bool isGone = false;
    /// Halted by a signal or a debugger.
    bool isStopped = false;
    /// The processor time of all its threads.
    std::chrono::nanoseconds processorTime{};

    static ProcessActivity Read(int processId);
};

}
