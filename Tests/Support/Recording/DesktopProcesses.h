#pragma once

#include <chrono>
#include <map>
#include <string>

namespace Testing {

// The names of the processes of this test's private desktop, by their ids.
std::map<int, std::string> ListProcesses();

// Stops the processes of this test's desktop that have the name, as a debugger would, or lets them go on.
void StopProcesses(const std::string& name);
void ContinueProcesses(const std::string& name);
// Stops them for just so long: they are found first, so that the search is no part of it. False when there are none.
bool PauseProcesses(const std::string& name, std::chrono::milliseconds pause);

// The memory that a process holds, in megabytes; 0 when it has gone.
double GetResidentMegabytes(int processId);

}
