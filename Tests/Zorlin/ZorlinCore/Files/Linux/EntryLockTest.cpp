#include "ZorlinCore/Files/EntryLock.h"

#include "Tests/Support/Basics/KilledChild.h"
#include "Tests/Support/Basics/LockFault.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <fcntl.h>
#include <filesystem>
#include <gmock/gmock.h>
#include <unistd.h>

using namespace Zorlin;
using namespace testing;

// Another process may take the entry in hand between its opening and its locking, and rename or remove it, as a
// recovery does with a leftover once it is over, and a new entry may take its name. The lock that is then had is on
// an entry that the path no longer names, so none is given.
TEST(EntryLock, NoneIsGivenWhenThePathNoLongerNamesTheLockedEntry)
{
    const Testing::TemporaryFolder folder;
    const Path entry = folder / "entry";
    const Path elsewhere = folder / "elsewhere";
    const struct {
        const char* name;
        std::function<void()> meanwhile;
    } cases[] = {
        {"renamed", [&] { std::filesystem::rename(entry.c_str(), elsewhere.c_str()); }},
        {"removed", [&] { std::filesystem::remove(entry.c_str()); }},
        {"replaced",
            [&] {
                std::filesystem::rename(entry.c_str(), elsewhere.c_str());
                FileSystem::CreateDirectories(entry);
            }},
    };
    for (const bool isNew : {false, true}) {
        for (const auto& [name, meanwhile] : cases) {
            FileSystem::RemoveAll(elsewhere);
            FileSystem::CreateDirectories(entry);
            const auto take = [&] { return isNew ? EntryLock::TakeNew(entry) : EntryLock::TryTake(entry); };
            {
                const Testing::BeforeNextLock other(meanwhile);
                EXPECT_FALSE(take()) << name << isNew;
                EXPECT_TRUE(other.HasRun()) << name;
            }
            // Nothing is left locked: the entry, wherever it is now, is free to take.
            for (const Path& path : {entry, elsewhere}) {
                if (FileSystem::Exists(path)) {
                    EXPECT_TRUE(EntryLock::TryTake(path)) << name << isNew << path;
                }
            }
            FileSystem::RemoveAll(entry);
        }
    }
    FileSystem::CreateDirectories(entry);
    const auto held = EntryLock::TryTake(entry);
    ASSERT_TRUE(held);
    EXPECT_FALSE(EntryLock::TryTake(entry));
}

// A program that this one starts while it holds a lock does not hold the lock too: once this one lets go, the entry
// is free, though that program still runs.
TEST(EntryLock, AProgramStartedWhileALockIsHeldDoesNotKeepIt)
{
    const Testing::TemporaryFolder folder;
    for (const char* name : {"folder", "file"}) {
        const Path entry = folder / name;
        if (std::string_view(name) == "folder")
            FileSystem::CreateDirectories(entry);
        else
            FileSystem::WriteAtomically(entry, "");
        std::optional<EntryLock> lock = EntryLock::TakeNew(entry);
        ASSERT_TRUE(lock) << name;
        const auto program = Testing::StartSleepingProgram();
        ASSERT_TRUE(program) << name;
        lock.reset();
        EXPECT_TRUE(EntryLock::TryTake(entry)) << name;
    }
}
