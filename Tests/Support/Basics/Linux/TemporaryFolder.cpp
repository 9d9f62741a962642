/*
 * Gives a test a folder with a unique name, and helpers to write, read and list what is in it. The
 * constructor makes the folder or throws, and the destructor removes the whole tree.
 */
#include "Tests/Support/Basics/TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Testing {

TemporaryFolder::TemporaryFolder()
    : m_path(std::filesystem::temp_directory_path() / "test-XXXXXX")
{
    // Replaces the six X in place, so m_path holds the real name from here on.
    if (!mkdtemp(m_path.data()))
        throw std::system_error(errno, std::generic_category(), m_path);
}

TemporaryFolder::~TemporaryFolder()
{
    // A destructor must not throw, so a removal that fails is passed over.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TemporaryFolder::operator/(std::string_view name) const
{
    // An absolute name takes the place of the folder: "/a" gives /a.
    return std::filesystem::path(m_path) / name;
}

std::string TemporaryFolder::Write(std::string_view name, std::string_view content) const
{
    const std::filesystem::path path = *this / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

std::string ReadFile(const std::string& path)
{
    std::ostringstream content;
    content << std::ifstream(path, std::ios::binary).rdbuf();
    return content.str();
}

std::map<std::string, std::string> ListTree(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> tree;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder);
        // The marker tells a folder from an empty file, whose text is empty.
        tree[name] = entry.is_directory() ? "<folder>" : ReadFile(entry.path());
    }
    return tree;
}

}
