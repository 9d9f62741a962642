/*
 * Searches the command lines under /proc for those that contain both the program's name and the
 * start of a temporary path that marks the product's files.
 */
#include "Tests/Support/Presentation/OfficeProcesses.h"

#include "ZorlinCore/Files/FileSystem.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Testing {

std::vector<int> FindOfficeProcesses(const std::string& program)
{
    const std::string ours = Zorlin::FileSystem::GetTemporaryDirectory().ToString() + "/sprevik-";
    std::vector<int> ids;
    std::error_code ended;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ended)) {
        const std::string name = entry.path().filename();
        // Processes are the entries named by digits alone; others, such as "self", are passed
        // over.
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        try {
            std::ifstream stream(entry.path() / "cmdline");
            // Arguments are separated by zero bytes, which the string keeps, so the searches below
            // reach past them.
            const std::string command{std::istreambuf_iterator<char>(stream), {}};
            if (command.find(program) != std::string::npos && command.find(ours) != std::string::npos)
                ids.push_back(std::stoi(name));
        } catch (const std::ios_base::failure&) {
            // The process has ended meanwhile, and its file cannot be read.
        }
    }
    return ids;
}

}
