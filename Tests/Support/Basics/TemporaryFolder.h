#pragma once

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

}
