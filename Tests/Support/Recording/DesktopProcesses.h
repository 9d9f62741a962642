#pragma once

#include <map>
#include <string>

namespace Testing {

// The names of the processes of this test's private desktop, by their ids.
std::map<int, std::string> ListProcesses();

// Stops the processes of this test's desktop that have the name, as a debugger would, or lets them go on.
void StopProcesses(const std::string& name);
void ContinueProcesses(const std::string& name);

// The memory that a process holds, in megabytes; 0 when it has gone.
double GetResidentMegabytes(int processId);

}
