/*
 * Checks that IsSameFile goes by the file itself, not by its path or content: links and roundabout
 * paths match, an equal copy does not.
 */
#include "ZorlinCore/Files/FileIdentity.h"

#include "Tests/Support/Basics/TemporaryFolder.h"

#include <filesystem>
#include <gmock/gmock.h>

using namespace Zorlin;

TEST(FileIdentity, TellsOneFileByAnyNameFromACopyAndFromNothing)
{
    const Testing::TemporaryFolder folder;
    const Path file = folder.Write("sub/deck.pptx", "deck");
    // Holds the same bytes as the first file, so comparing content would wrongly match.
    const Path copy = folder.Write("copy.pptx", "deck");
    std::filesystem::create_symlink(file.c_str(), (folder / "link.pptx").c_str());
    std::filesystem::create_hard_link(file.c_str(), (folder / "second name.pptx").c_str());

    const struct {
        Path other;
        bool isSame;
    } cases[] = {
        {file, true},
        {folder / "link.pptx", true},
        {folder / "second name.pptx", true},
        {folder / "sub/../sub/./deck.pptx", true},
        {copy, false},
        {folder / "sub", false},
        {folder / "missing.pptx", false},
    };
    for (const auto& [other, isSame] : cases)
        EXPECT_EQ(IsSameFile(file, other), isSame) << other;
    EXPECT_TRUE(IsSameFile(folder / "sub", folder / "sub/"));
    // Even equal paths do not match when nothing exists there, so comparing path text would not
    // do.
    EXPECT_FALSE(IsSameFile(folder / "missing.pptx", folder / "missing.pptx"));
}
