#pragma once

#include <string>
#include <vector>

namespace Testing {

/// The ids of the processes whose command line names `program` and a file that the product made in the temporary
/// folder, as each LibreOffice that it starts names its own profile there. Those of other programs on the machine are
/// left out.
std::vector<int> FindOfficeProcesses(const std::string& program = "soffice");

}
