#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Testing {

// A new, empty folder that is removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& GetPath() const { return m_path; }
    std::string operator/(std::string_view name) const;

    // Writes a file below the folder, creating its parents, and returns its path.
    std::string Write(std::string_view name, std::string_view content) const;

private:
    std::string m_path;
};

// The bytes of a file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// Everything below the folder, hidden entries too, by relative path: each file with its bytes, each folder with none.
std::map<std::string, std::string> ListTree(const std::string& folder);

}
