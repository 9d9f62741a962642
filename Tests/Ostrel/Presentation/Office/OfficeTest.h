/*
 * Lists the temporary folders when a test's fixture is built, lists them again in TearDown and
 * compares the two, next to a search for soffice and Xvfb processes.
 */
#pragma once

#include "Tests/Ostrel/Presentation/DeckTest.h"
#include "Tests/Support/Presentation/OfficeProcesses.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <filesystem>

namespace Testing {

/// Every test ends by checking that no process and no temporary file is left.
class OfficeTest : public DeckTest {
protected:
    static std::vector<int> findProcesses(const std::string& name) { return FindOfficeProcesses(name); }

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

    // Initialised after the DeckTest base, so a folder that its constructor made would count as
    // present before.
    const Zorlin::List<Zorlin::Path> m_foldersBefore = listTemporaryFolders();
};

}
