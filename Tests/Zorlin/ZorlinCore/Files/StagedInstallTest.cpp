#include "ZorlinCore/Files/StagedInstall.h"

#include "Tests/Support/Basics/RenameFault.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <map>

using namespace Zorlin;
using namespace testing;

namespace {

// Everything below the folder, hidden entries too: each file with its bytes, each folder with none.
std::map<std::string, std::string> listTree(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> tree;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder);
        tree[name] = entry.is_directory() ? "<folder>" : Testing::ReadFile(entry.path());
    }
    return tree;
}

}

// As a failing disk may fail any of the moves into place: whichever fails, what was moved before it goes back, a file
// that it replaced is put back and the folders that it made go, so that the folder is as it was.
TEST(StagedInstall, AMoveThatFailsAtAnyStepLeavesTheFolderAsItWas)
{
    const Testing::TemporaryFolder folder;
    const Path root = folder / "library";
    folder.Write("library/SE/old.wav", "old");
    folder.Write("library/kept.wav", "kept");
    const auto stage = [&](StagedInstall& staged) {
        const auto content = [](StringRef text) { return [text](Stream& output) { output.WriteString(text); }; };
        staged.AddFile(root / "BGM/新/a.wav", content("a"));
        staged.AddFile(root / "SE/old.wav", content("new"));
        staged.AddFolder(root / "empty");
        staged.AddFile(root / "SE/b.wav", content("b"));
    };
    // a.wav, old.wav aside, the new old.wav, b.wav, and what was replaced set aside for good.
    constexpr int Moves = 5;

    const auto before = listTree(root.ToString());
    for (int failing = 1; failing <= Moves; ++failing) {
        {
            StagedInstall staged(root);
            stage(staged);
            const Testing::RenameFault fault(root.ToString(), failing);
            EXPECT_THROW(staged.Commit(), FileSystemException) << failing;
        }
        EXPECT_EQ(listTree(root.ToString()), before) << failing;
    }

    {
        StagedInstall staged(root);
        stage(staged);
        const Testing::RenameFault fault(root.ToString(), Moves + 1);
        staged.Commit();
        EXPECT_EQ(fault.GetCount(), Moves);
    }
    EXPECT_THAT(listTree(root.ToString()),
        ElementsAre(Pair("BGM", _), Pair("BGM/新", _), Pair("BGM/新/a.wav", "a"), Pair("SE", _), Pair("SE/b.wav", "b"),
            Pair("SE/old.wav", "new"), Pair("empty", "<folder>"), Pair("kept.wav", "kept")));
}
