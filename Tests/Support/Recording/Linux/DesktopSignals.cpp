#include "Tests/Support/Recording/DesktopProcesses.h"

#include <csignal>

namespace Testing {

namespace {

void signalProcesses(const std::string& name, int signal)
{
    for (const auto& [id, processName] : ListProcesses()) {
        if (processName == name)
            kill(id, signal);
    }
}

}

void StopProcesses(const std::string& name)
{
    signalProcesses(name, SIGSTOP);
}

void ContinueProcesses(const std::string& name)
{
    signalProcesses(name, SIGCONT);
}

}
