#include "Ostrel/Presentation/Office/ProcessActivity.h"

#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace Ostrel::Office {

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
        .processorTime = std::chrono::milliseconds((userTicks + systemTicks) * 1000 / ticksPerSecond)};
}

}
