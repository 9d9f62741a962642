#pragma once

#include "ZorlinCore/Text/String.h"

#include <chrono>

namespace Ostrel {

/// How long this process has waited for the presentation program, to tell a busy machine from a program that has
/// stopped answering. Any thread may use these.
struct ProgramWait {
    Zorlin::String Step;
    std::chrono::milliseconds Duration{};
    /// The time that the wait was allowed before the program was given up on.
    std::chrono::milliseconds Limit{};

    /// The share of its limit that the wait used, from 0 to 1.
    double GetShare() const;
};

/// Logs a wait that took long, and keeps it when it used the largest share of its limit so far.
void NoteProgramWait(const ProgramWait& wait);
/// The wait that came closest to its limit since the last reset; an empty step when there was none.
ProgramWait GetClosestProgramWait();
void ResetProgramWaits();

}
