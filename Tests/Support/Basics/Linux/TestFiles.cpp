/*
 * Finds files beside the running program, and test data in the folder that the environment names;
 * without such a folder that path is empty.
 */
#include "Tests/Support/Basics/TestFiles.h"

#include <cstdlib>
#include <filesystem>

namespace Testing {

std::string GetBuiltPath(std::string_view name)
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

std::string GetTestDataPath(std::string_view name)
{
    const char* folder = std::getenv("SPREVIK_TEST_DATA");
    if (!folder || !std::filesystem::is_directory(folder))
        return {};
    return std::filesystem::absolute(folder) / name;
}

}
