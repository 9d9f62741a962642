#pragma once

#include <map>
#include <string>

namespace Testing {

// The names of the processes of this test's private desktop, by their ids.
std::map<int, std::string> ListProcesses();

// The memory that a process holds, in megabytes; 0 when it has gone.
double GetResidentMegabytes(int processId);

}
