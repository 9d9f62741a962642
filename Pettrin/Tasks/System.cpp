#include "Pettrin/Tasks/System.h"

#include "Pettrin/Tasks/SetupCanceledException.h"

#include <thread>

namespace Quillon::Setup {

void WaitUntilProgramEnds(const Zorlin::Path& program, const std::function<bool()>& askToEnd)
{
    constexpr std::chrono::seconds PauseAfterAnswer(1);
    while (IsProgramRunning(program)) {
        if (!askToEnd())
            ZORLIN_THROW(SetupCanceledException("Sprevik is running"));
        std::this_thread::sleep_for(PauseAfterAnswer);
    }
}

}
