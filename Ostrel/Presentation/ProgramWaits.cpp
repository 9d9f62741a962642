/*
 * Logs long waits and remembers one wait for the whole process, guarded by a mutex, until it is
 * reset.
 */
#include "Ostrel/Presentation/ProgramWaits.h"

#include "ZorlinCore/Diagnostics/Logger.h"

#include <mutex>

namespace Ostrel {

using namespace Zorlin;

namespace {

// Shorter waits are a matter of course and would only fill the log.
constexpr std::chrono::milliseconds NotableWait(500);

std::mutex closestMutex;
ProgramWait closest;

}

double ProgramWait::GetShare() const
{
    // 450 ms of 600 ms give 0.75; a wait without a limit gives 0 instead of a division by zero.
    return Limit.count() > 0 ? static_cast<double>(Duration.count()) / static_cast<double>(Limit.count()) : 0;
}

void NoteProgramWait(const ProgramWait& wait)
{
    if (wait.Duration >= NotableWait) {
        Logger::Write(LogLevel::Warning,
            String::Format(
                "LibreOffice took {} ms of {} ms for {}", wait.Duration.count(), wait.Limit.count(), wait.Step));
    }
    const std::scoped_lock lock(closestMutex);
    // An empty step means that nothing is kept yet, so the first wait gets in even with a share of
    // 0. On a tie the earlier one stays.
    if (closest.Step.IsEmpty() || wait.GetShare() > closest.GetShare())
        closest = wait;
}

ProgramWait GetClosestProgramWait()
{
    const std::scoped_lock lock(closestMutex);
    return closest;
}

void ResetProgramWaits()
{
    const std::scoped_lock lock(closestMutex);
    closest = {};
}

}
