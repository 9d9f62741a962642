#include "Ostrel/Presentation/Office/ProcessActivity.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <time.h>
#include <unistd.h>

namespace Ostrel::Office {

namespace {

// The processor time of all the process's threads to the nanosecond. The counters of its status are kept in ticks of
// 10 ms, which a program that answers each call with a moment of work may not reach in a whole period of a wait.
std::optional<std::chrono::nanoseconds> readExactProcessorTime(int processId)
{
    clockid_t clock{};
    timespec time{};
    if (clock_getcpuclockid(processId, &clock) != 0 || clock_gettime(clock, &time) != 0)
        return std::nullopt;
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

}

ProcessActivity ProcessActivity::Read(int processId)
{
    std::ifstream file("/proc/" + std::to_string(processId) + "/stat");
    std::string line;
    if (!std::getline(file, line))
        return {.isGone = true};
    // The name, in parentheses, may hold spaces; the state and the counters follow it.
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    char state = 0;
    fields >> state;
    std::string skipped;
    for (int field = 4; field < 14; ++field)
        fields >> skipped;
    long long userTicks = 0;
    long long systemTicks = 0;
    fields >> userTicks >> systemTicks;
    static const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    return {.isGone = state == 'Z' || state == 'X',
        .isStopped = state == 'T' || state == 't',
        .processorTime = readExactProcessorTime(processId).value_or(
            std::chrono::milliseconds((userTicks + systemTicks) * 1000 / ticksPerSecond))};
}

}
