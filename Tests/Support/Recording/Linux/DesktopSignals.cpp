/*
 * Signals the processes of the test's desktop that bear a given name, as ListProcesses reports
 * them. StopProcesses and ContinueProcesses search afresh at their call, while PauseProcesses
 * searches once.
 */
#include "Tests/Support/Recording/DesktopProcesses.h"

#include <csignal>
#include <thread>
#include <vector>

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

bool PauseProcesses(const std::string& name, std::chrono::milliseconds pause)
{
    std::vector<int> found;
    for (const auto& [id, processName] : ListProcesses()) {
        if (processName == name)
            found.push_back(id);
    }
    for (const int id : found)
        kill(id, SIGSTOP);
    std::this_thread::sleep_for(pause);
    // These are the ids that were stopped, so a process that starts during the pause gets no
    // signal.
    for (const int id : found)
        kill(id, SIGCONT);
    return !found.empty();
}

}
