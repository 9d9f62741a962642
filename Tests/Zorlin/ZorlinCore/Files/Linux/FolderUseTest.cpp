#include "ZorlinCore/Files/FolderUse.h"

#include "Tests/Support/Basics/KilledChild.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "Tests/Support/Basics/Wait.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <fcntl.h>
#include <filesystem>
#include <gmock/gmock.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Zorlin;
using namespace testing;

namespace {

namespace fs = std::filesystem;

/// The file inside a used folder that every program locks, shared, while it uses the folder.
constexpr const char* UseFile = ".in-use";

List<String> listFolders(const Path& parent)
{
    List<String> names;
    for (const Path& folder : FileSystem::GetDirectories(parent))
        names.Add(folder.GetFileName());
    return names;
}

bool isLockedElsewhere(const Path& file)
{
    const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const bool isLocked = descriptor >= 0 && flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    if (descriptor >= 0)
        close(descriptor);
    return isLocked;
}

}

// Folders are used one after the other, an hour apart; two of the oldest are still in use, one here and one by another
// process that only locks the folder's use file as any program does. Those and the three used last stay, and what
// `counts` does not accept is never looked at.
TEST(FolderUse, RemovesAllButTheFewUsedLastAndThoseInUse)
{
    const Testing::TemporaryFolder parent;
    const auto folder = [&](int index) { return Path(parent / String::Format("deck{}", index).std_str()); };
    constexpr int Folders = 8;
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(Folders + 1);
    for (int index = 0; index < Folders; ++index) {
        parent.Write(String::Format("deck{}/Slide1.png", index).std_str(), "picture");
        {
            const FolderUse used = FolderUse::Take(folder(index));
        }
        fs::last_write_time((folder(index) / UseFile).c_str(), longAgo + std::chrono::hours(index));
    }
    // An earlier version's folder bears no use file: the time of its last change counts.
    parent.Write("deck8/Slide1.png", "picture");
    fs::last_write_time((parent / "deck8").c_str(), longAgo - std::chrono::hours(1));
    FileSystem::CreateDirectories(parent / "other");

    const std::optional<FolderUse> here = FolderUse::TryTake(folder(1));
    ASSERT_TRUE(here);
    EXPECT_EQ(here->GetPath(), folder(1));
    const Path elsewhere = folder(0) / UseFile;
    const Testing::ChildProcess program([&] {
        const int descriptor = open(elsewhere.c_str(), O_RDONLY);
        if (descriptor < 0 || flock(descriptor, LOCK_SH) != 0)
            return 1;
        pause();
        return 0;
    });
    ASSERT_TRUE(Testing::WaitUntil([&] { return isLockedElsewhere(elsewhere); }, std::chrono::minutes(1)));

    const auto countsDecks = [](StringRef name) { return name.starts_with("deck"); };
    FolderUse::RemoveUnusedFolders(parent.GetPath(), 3, countsDecks);
    EXPECT_THAT(listFolders(parent.GetPath()), ElementsAre("deck0", "deck1", "deck5", "deck6", "deck7", "other"));
    EXPECT_EQ(FileSystem::ReadAllBytes(folder(0) / "Slide1.png"), "picture");

    // A use stamps the time, and once let go the folder is one of the others.
    std::optional<FolderUse> again = FolderUse::TryTake(folder(5));
    ASSERT_TRUE(again);
    FolderUse::RemoveUnusedFolders(parent.GetPath(), 0, countsDecks);
    EXPECT_THAT(listFolders(parent.GetPath()), ElementsAre("deck0", "deck1", "deck5", "other"));
    again.reset();
    FolderUse::RemoveUnusedFolders(parent.GetPath(), 1, countsDecks);
    EXPECT_THAT(listFolders(parent.GetPath()), ElementsAre("deck0", "deck1", "deck5", "other"));
    FolderUse::RemoveUnusedFolders(parent.GetPath(), 0, countsDecks);
    EXPECT_THAT(listFolders(parent.GetPath()), ElementsAre("deck0", "deck1", "other"));
}

// A use of a folder that a removal has taken out of the way finds it gone, or, where it would make the folder, makes it
// anew: it never holds a folder that is on its way out. What a killed removal left is removed by the next one.
TEST(FolderUse, AUseNeverHoldsAFolderOnItsWayOut)
{
    const Testing::TemporaryFolder parent;
    const Path folder = parent / "deck";
    {
        const FolderUse used = FolderUse::Take(folder);
    }
    FolderUse::RemoveUnusedFolders(parent.GetPath(), 0, [](StringRef) { return true; });
    EXPECT_FALSE(FileSystem::Exists(folder));
    EXPECT_FALSE(FolderUse::TryTake(folder));
    EXPECT_FALSE(FileSystem::Exists(folder));

    const FolderUse made = FolderUse::Take(folder);
    EXPECT_TRUE(FileSystem::IsDirectory(folder));
    FolderUse::RemoveUnusedFolders(parent.GetPath(), 0, [](StringRef) { return true; });
    EXPECT_TRUE(FileSystem::IsDirectory(folder));

    // As a removal that was killed after its renaming leaves it.
    parent.Write((FileSystem::MarkAsOurs("removed-") + "/Slide1.png").std_str(), "picture");
    FolderUse::RemoveUnusedFolders(parent.GetPath(), 0, [](StringRef name) { return name == "deck"; });
    EXPECT_THAT(listFolders(parent.GetPath()), ElementsAre("deck"));
}
