#pragma once

#include "Tests/Ostrel/Presentation/DeckTest.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <filesystem>

namespace Testing {

/// Every test ends by checking that no process and no temporary file is left.
class OfficeTest : public DeckTest {
protected:
    /// The ids of the processes that were started with a file in this test's temporary folder.
    static std::vector<int> findProcesses(const std::string& name)
    {
        const std::string ours = Zorlin::FileSystem::GetTemporaryDirectory().ToString() + "/sprevik-";
        std::vector<int> ids;
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const Zorlin::String command = ReadFile(entry.path() / "cmdline");
            if (command.Contains(name) && command.Contains(ours))
                ids.push_back(std::stoi(entry.path().filename()));
        }
        return ids;
    }

    void TearDown() override
    {
        EXPECT_THAT(findProcesses("soffice"), testing::IsEmpty());
        EXPECT_THAT(findProcesses("Xvfb"), testing::IsEmpty());
        EXPECT_EQ(listTemporaryFolders(), m_foldersBefore);
    }

private:
    static Zorlin::List<Zorlin::Path> listTemporaryFolders()
    {
        return Zorlin::FileSystem::GetDirectories(Zorlin::FileSystem::GetTemporaryDirectory());
    }

    const Zorlin::List<Zorlin::Path> m_foldersBefore = listTemporaryFolders();
};

}
