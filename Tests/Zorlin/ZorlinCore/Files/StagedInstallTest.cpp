#include "ZorlinCore/Files/StagedInstall.h"

#include "Tests/Support/Basics/RenameFault.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <filesystem>
#include <gmock/gmock.h>

using namespace Zorlin;
using namespace testing;

using Testing::ListTree;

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
    // The plan, a.wav, old.wav aside, the new old.wav, b.wav, and the plan marked as done.
    constexpr int Moves = 6;

    const auto before = ListTree(root.ToString());
    for (int failing = 1; failing <= Moves; ++failing) {
        {
            StagedInstall staged(root);
            stage(staged);
            const Testing::RenameFault fault(root.ToString(), failing);
            EXPECT_THROW(staged.Commit(), SystemCallException) << failing;
        }
        EXPECT_EQ(ListTree(root.ToString()), before) << failing;
    }

    // Then the staging folder is marked as done, and goes.
    {
        StagedInstall staged(root);
        stage(staged);
        const Testing::RenameFault fault(root.ToString(), Moves + 2);
        staged.Commit();
        EXPECT_EQ(fault.GetCount(), Moves + 1);
    }
    EXPECT_THAT(ListTree(root.ToString()),
        ElementsAre(Pair("BGM", _), Pair("BGM/新", _), Pair("BGM/新/a.wav", "a"), Pair("SE", _), Pair("SE/b.wav", "b"),
            Pair("SE/old.wav", "new"), Pair("empty", "<folder>"), Pair("kept.wav", "kept")));
}

// The root and the folders above it are the user's to arrange, links among them; below it, a link or a file in the
// place of a folder would carry a file elsewhere, and is refused before anything is written.
TEST(StagedInstall, GoesThroughLinksAboveTheRootAndThroughNoneBelowIt)
{
    const Testing::TemporaryFolder folder;
    const Path library = folder / "disk/library";
    const Path root = folder / "linked library";
    FileSystem::CreateDirectories(library);
    std::filesystem::create_directory_symlink(library.c_str(), root.c_str());
    const auto content = [](StringRef text) { return [text](Stream& output) { output.WriteString(text); }; };
    {
        StagedInstall staged(root);
        staged.AddFile(root / "SE/a.wav", content("a"));
        staged.Commit();
    }
    EXPECT_EQ(Testing::ReadFile((library / "SE/a.wav").ToString()), "a");

    const Path outside = folder / "outside";
    FileSystem::CreateDirectories(outside);
    std::filesystem::create_directory_symlink(outside.c_str(), (library / "SE/linked").c_str());
    folder.Write("disk/library/SE/file", "file");
    for (const Path& target : {root / "SE/linked/b.wav", root / "SE/file/b.wav", root / "SE/linked/sub/b.wav"}) {
        StagedInstall staged(root);
        EXPECT_THROW(staged.AddFile(target, content("b")), FileSystemException) << target;
        EXPECT_THROW(staged.AddFolder(target), FileSystemException) << target;
    }
    EXPECT_THAT(FileSystem::GetFiles(outside, true), IsEmpty());
    EXPECT_EQ(Testing::ReadFile((library / "SE/file").ToString()), "file");
}

// An archive may name one file twice. The later one wins, as if they were written in turn, and a failure still puts the
// user's own file back, which the second must not have pushed out of its place in the staging folder.
TEST(StagedInstall, AFileAddedTwiceIsTheLaterOneAndStillGivesTheUsersFileBack)
{
    const Testing::TemporaryFolder folder;
    const Path root = folder / "library";
    const auto content = [](StringRef text) { return [text](Stream& output) { output.WriteString(text); }; };
    for (const bool fails : {true, false}) {
        FileSystem::RemoveAll(root);
        folder.Write("library/SE/a.wav", "mine");
        StagedInstall staged(root);
        staged.AddFile(root / "SE/a.wav", content("first"));
        staged.AddFile(root / "SE/a.wav", content("second"));
        staged.AddFile(root / "SE/b.wav", content("b"));
        if (fails) {
            // The last move fails, once all of SE/a.wav's have been made.
            FileSystem::CreateDirectories(root / "SE/b.wav");
            EXPECT_THROW(staged.Commit(), SystemCallException);
        } else {
            staged.Commit();
        }
        EXPECT_EQ(Testing::ReadFile((root / "SE/a.wav").ToString()), fails ? "mine" : "second");
    }
}
