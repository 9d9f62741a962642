#pragma once

#include "Tests/Support/Basics/TemporaryFolder.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileSystem.h"

namespace Testing {

// Sends the log to a temporary file for as long as it lives.
class LogCapture {
public:
    LogCapture()
    {
        Zorlin::Logger::SetOutputMask(Zorlin::Logger::FileOutput);
        Zorlin::Logger::SetLogDirectory(m_folder.GetPath());
    }

    ~LogCapture()
    {
        Zorlin::Logger::SetLogDirectory({});
        Zorlin::Logger::SetOutputMask(Zorlin::Logger::DefaultOutputMask);
    }

    // The lines so far, without their time stamps.
    std::vector<std::string> GetLines() const
    {
        std::vector<std::string> lines;
        for (const auto& file : Zorlin::FileSystem::GetFiles(m_folder.GetPath())) {
            for (const auto& line : Zorlin::FileSystem::ReadAllBytes(file).Split("\n")) {
                if (!line.empty())
                    lines.push_back(line.substr(line.find('\t') + 1));
            }
        }
        return lines;
    }

private:
    TemporaryFolder m_folder;
};

}
