#include "ZorlinCore/Files/FileSystem.h"
#include "Tests/Support/Basics/ExpectFailure.h"
#include "Tests/Support/Basics/HugeFiles.h"
#include "Tests/Support/Basics/KilledChild.h"
#include "Tests/Support/Basics/LockFault.h"
#include "Tests/Support/Basics/OpenFileLimit.h"
#include "Tests/Support/Basics/SmallDisk.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "Tests/Support/Basics/TestFiles.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileStream.h"
#include "ZorlinCore/Files/Linux/Leftovers.h"
#include "ZorlinCore/Files/StagedInstall.h"
#include "ZorlinCore/Files/Stream.h"
#include "ZorlinCore/Files/TemporaryDirectory.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gmock/gmock.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Zorlin;
using namespace testing;
using namespace Zorlin::FileSystem;
namespace fs = std::filesystem;

namespace {

class FileSystemTest : public Test {
protected:
    static fs::perms permissionsOf(const Path& path) { return fs::status(path.c_str()).permissions(); }

    Testing::TemporaryFolder folder;
};

}

TEST_F(FileSystemTest, ListsSortedAndDepthFirstWithoutFollowingLoops)
{
    for (const char* name : {"z", "m/inner", "a"})
        folder.Write(name, "");
    fs::create_directory_symlink(folder.GetPath(), folder / "m/loop");

    EXPECT_THAT(GetFiles(folder.GetPath()), ElementsAre(folder / "a", folder / "z"));
    EXPECT_THAT(GetFiles(folder.GetPath(), true), ElementsAre(folder / "a", folder / "m/inner", folder / "z"));
    EXPECT_THAT(GetDirectories(folder.GetPath()), ElementsAre(folder / "m"));
    EXPECT_THAT(GetFiles(folder / "missing", true), IsEmpty());
}

TEST_F(FileSystemTest, CreatesAndRemoves)
{
    EXPECT_TRUE(CreateDirectories(folder / "a/b"));
    EXPECT_FALSE(CreateDirectories(folder / "a/b"));
    EXPECT_FALSE(CreateDirectories(folder / "c/"));
    EXPECT_TRUE(IsDirectory(folder / "c"));

    const Path file = folder.Write("a/file", "");
    EXPECT_FAILURE(
        CreateDirectories(file / "d"), FileSystemException, "failed to create directory " + (file / "d").ToString());
    EXPECT_FAILURE(CreateDirectories(file), FileSystemException, "failed to create directory " + file.ToString());
    EXPECT_FALSE(RemoveFile({}));
    EXPECT_TRUE(RemoveFile(file));
    EXPECT_FAILURE(RemoveFile(file), FileSystemException, "failed to remove " + file.ToString());
    EXPECT_FAILURE(RemoveFile(folder / "c"), FileSystemException, "failed to remove " + folder / "c");
}

TEST(SafeFileName, ReplacesWhatANameCannotHold)
{
    EXPECT_EQ(ToSafeFileName("\"*/:<>?\\|日本\t.txt"), "_________日本\t.txt");
    EXPECT_EQ(ToSafeFileName("\xE3/x"), "\xE3_x");
    EXPECT_FAILURE(ToSafeFileName("a\x85"), InvalidOperationException, "src contains a invalid char");
}

// A settings file that is a link to a device that never ends would otherwise take all memory at every start.
TEST_F(FileSystemTest, AReadWithALimitRefusesALongerFileOrOneThatNeverEnds)
{
    const Path file = folder.Write("five", "12345");
    EXPECT_EQ(ReadAllBytes(file, 5), "12345");
    EXPECT_FAILURE(ReadAllBytes(file, 4), IOException, file.ToString() + " is longer than 4 bytes");
    fs::create_symlink("/dev/zero", (folder / "endless").c_str());
    EXPECT_THROW(ReadAllBytes(folder / "endless", 1 << 20), IOException);
    // Settings and records are read whole at each start; past 16 MiB they are damage.
    Testing::WriteHugeFile(folder / "settings", {}, MaxSettingsFileBytes);
    EXPECT_EQ(ReadAllBytes(folder / "settings", MaxSettingsFileBytes).size(), MaxSettingsFileBytes);
    Testing::WriteHugeFile(folder / "settings", {}, MaxSettingsFileBytes + 1);
    EXPECT_FAILURE(ReadAllBytes(folder / "settings", MaxSettingsFileBytes), IOException,
        folder / "settings" + " is longer than 16777216 bytes");
    // One that is far longer is refused before it is read.
    Testing::WriteHugeFile(folder / "huge");
    EXPECT_LT(
        Testing::MeasurePeakMegabytes([&] { EXPECT_THROW(ReadAllBytes(folder / "huge", 1 << 30), IOException); }), 32);
    // One that tells no length and never ends costs no more than the limit to refuse.
    constexpr std::uint64_t limit = 64 << 20;
    EXPECT_LT(
        Testing::MeasurePeakMegabytes([&] { EXPECT_THROW(ReadAllBytes("/proc/self/pagemap", limit), IOException); }),
        limit / (1 << 20) + 16);
}

// What a file did not tell of when it was opened, as for one that grows or one of the kernel's that tells no length, is
// read to the limit at no more cost than the limit.
TEST_F(FileSystemTest, AReadToTheLimitCostsNoMoreThanTheLimit)
{
    constexpr std::uint64_t limit = 64 << 20;
    // As in a program that has read a long file before, whose freed memory serves smaller blocks afterwards.
    Testing::WriteHugeFile(folder / "earlier", {}, limit / 4);
    EXPECT_EQ(ReadAllBytes(folder / "earlier", limit).size(), limit / 4);

    const Path file = folder.Write("growing", "");
    FileStream stream(file, FileMode::Read);
    Testing::WriteHugeFile(file.ToString(), {}, limit - 1);
    String bytes;
    EXPECT_LT(Testing::MeasurePeakMegabytes([&] { bytes = ReadAllBytes(stream, file.ToString(), limit); }),
        limit / (1 << 20) + 8);
    EXPECT_EQ(bytes.size(), limit - 1);
}

TEST_F(FileSystemTest, OnlyAFileThatHoldsItsBytesIsRegular)
{
    fs::create_symlink("/dev/zero", (folder / "device").c_str());
    fs::create_symlink(folder.Write("file", "").c_str(), (folder / "link").c_str());
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), S_IRUSR | S_IWUSR), 0);
    EXPECT_TRUE(IsRegularFile(folder / "file"));
    EXPECT_TRUE(IsRegularFile(folder / "link"));
    for (const std::string& other : {folder / "device", folder / "pipe", folder / "", folder / "missing"})
        EXPECT_FALSE(IsRegularFile(other)) << other;
    EXPECT_TRUE(IsFile(folder / "device"));

    // A copy of the device would fill the disk, and reading the pipe would wait for a writer.
    for (const char* other : {"device", "pipe"}) {
        SCOPED_TRACE(other);
        EXPECT_THROW(RequireRegularFile(folder / other), IOException);
        EXPECT_THROW(RequireRegularFile(FileStream(folder / other, FileMode::Read), folder / other), IOException);
        EXPECT_THROW(CopyFile(folder / other, folder / "copy"), IOException);
    }
    EXPECT_FALSE(Exists(folder / "copy"));
    for (const char* passes : {"file", "link", "missing", ""})
        EXPECT_NO_THROW(RequireRegularFile(folder / passes)) << passes;
    EXPECT_NO_THROW(RequireRegularFile(FileStream(folder / "link", FileMode::Read), folder / "link"));
}

TEST_F(FileSystemTest, ReplacingKeepsPermissionsAndLinks)
{
    const Path target = folder.Write("target", "old");
    constexpr auto Permissions = fs::perms::owner_all | fs::perms::group_read;
    fs::permissions(target.c_str(), Permissions);
    fs::create_symlink("target", folder / "link");

    WriteAtomically(folder / "link", "new");
    EXPECT_EQ(ReadAllBytes(target), "new");
    EXPECT_EQ(permissionsOf(target), Permissions);
    EXPECT_TRUE(fs::is_symlink(folder / "link"));
    EXPECT_THAT(GetFiles(folder.GetPath()), SizeIs(2));

    EXPECT_THROW(WriteAtomically(folder.GetPath(), "new"), IOException);
    EXPECT_THROW(WriteAtomically(folder / "missing/file", "new"), IOException);
}

TEST_F(FileSystemTest, AReplaceThatRunsOutOfSpaceLeavesOnlyTheOldFile)
{
    const Path target = folder.Write("target", "old");
    const auto writeWithLimit = [&](rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            WriteAtomically(target, [](Stream& stream) {
                for (int piece = 0; piece < 100; ++piece)
                    stream.WriteString(String(1000, 'n'));
            });
        } catch (const IOException& exception) {
            std::_Exit(exception.GetCode());
        }
    };

    // The first write fails, one in the middle, and the one that closing makes.
    for (const rlim_t bytes : {0, 50'000, 99'999}) {
        EXPECT_EXIT(writeWithLimit(bytes), ExitedWithCode(EFBIG), "");
        EXPECT_EQ(ReadAllBytes(target), "old");
        EXPECT_THAT(GetFiles(folder.GetPath()), ElementsAre(target));
    }
}

TEST_F(FileSystemTest, AKilledReplaceLeavesTheOldFileWhole)
{
    const Path target = folder.Write("target", "old");
    const auto writeAndDie = [](Stream& stream) {
        stream.WriteString(String(100'000, 'n'));
        std::raise(SIGKILL);
    };
    EXPECT_EXIT(WriteAtomically(target, writeAndDie), KilledBySignal(SIGKILL), "");
    EXPECT_EQ(ReadAllBytes(target), "old");

    WriteAtomically(target, "next");
    EXPECT_EQ(ReadAllBytes(target), "next");
}

// A sparse file gives a source of many gigabytes that takes no room on the disk.
TEST_F(FileSystemTest, ACopyThatIsStoppedOrKilledLeavesTheDestinationAsItWasAndItsCleanUpNothingElse)
{
    const Path source = folder / "huge";
    Testing::WriteHugeFile(source.ToString(), "huge", std::uint64_t{20} << 30);
    const Path target = folder.Write("target", "old");
    // Stops the copy at its checkpoint after so many mebibytes.
    const auto stopAfter = [](int steps, void (*stop)()) {
        return [steps, stop]() mutable {
            if (--steps < 0)
                stop();
        };
    };

    EXPECT_THROW(
        CopyFile(source, target, stopAfter(64, [] { throw std::runtime_error("stopped"); })), std::runtime_error);
    EXPECT_EQ(ReadAllBytes(target), "old");
    EXPECT_THAT(GetFiles(folder.GetPath()), ElementsAre(source, target));

    EXPECT_EXIT(CopyFile(source, target, stopAfter(64, [] { std::raise(SIGKILL); })), KilledBySignal(SIGKILL), "");
    ASSERT_EQ(GetFiles(folder.GetPath()).size(), 3u) << "what the killed copy left";
    RemoveUnfinishedReplacements(folder.GetPath());
    EXPECT_THAT(GetFiles(folder.GetPath()), ElementsAre(source, target));
    EXPECT_EQ(ReadAllBytes(target), "old");
}

TEST_F(FileSystemTest, CopyingKeepsTheTimeAndSurvivesACopyOntoItself)
{
    const String content(100'001, 'c');
    const Path source = folder.Write("source", content);
    const Path copy = folder.Write("copy", "old");
    fs::last_write_time(source.c_str(), fs::file_time_type::clock::now() - std::chrono::hours(100));
    fs::permissions(source.c_str(), fs::perms::owner_all);

    CopyFile(source, copy);
    CopyFile(copy, copy);
    EXPECT_THROW(CopyFile(folder / "missing", copy), IOException);
    EXPECT_EQ(ReadAllBytes(copy), content);
    EXPECT_EQ(GetModificationTime(copy), GetModificationTime(source));
    EXPECT_EQ(permissionsOf(copy), fs::perms::owner_all);
}

TEST_F(FileSystemTest, SpecialFoldersFollowTheDesktopAndFallBackToHome)
{
    const Path home = std::getenv("HOME");
    EXPECT_EQ(GetExecutableDirectory() / "CoreTests", Testing::GetBuiltPath("CoreTests"));
    EXPECT_THAT(GetFontDirectories(), Contains(Path("/usr/share/fonts")));

    setenv("XDG_DATA_HOME", "/data/", true);
    EXPECT_EQ(GetLocalAppDataDirectory(), "/data");
    setenv("XDG_DATA_HOME", "relative", true);
    EXPECT_EQ(GetLocalAppDataDirectory(), home / ".local/share");

    CreateDirectories(home / "私の \"Music\"");
    CreateDirectories(GetConfigDirectory());
    WriteAtomically(GetConfigDirectory() / "user-dirs.dirs",
        "# XDG_VIDEOS_DIR=\"/usr\"\nXDG_MUSIC_DIR=\"$HOME/私の \\\"Music\\\"\"\nXDG_DESKTOP_DIR=\"$HOME/gone\"\n");
    EXPECT_EQ(GetUserDirectory(UserDirectory::Music), home / "私の \"Music\"");
    EXPECT_EQ(GetUserDirectory(UserDirectory::Videos), home);
    EXPECT_EQ(GetUserDirectory(UserDirectory::Desktop), home);

    // A configuration far longer than any is damage, and names no folder.
    Testing::WriteHugeFile(
        (GetConfigDirectory() / "user-dirs.dirs").ToString(), "XDG_MUSIC_DIR=\"$HOME/私の \\\"Music\\\"\"\n");
    EXPECT_LT(Testing::MeasurePeakMegabytes([&] { EXPECT_EQ(GetUserDirectory(UserDirectory::Music), home); }), 32);
}

TEST_F(FileSystemTest, TheRuntimeFolderIsAlwaysPrivate)
{
    const Path offered = std::getenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(GetRuntimeDirectory(), offered);

    // Mounted read-only, it is no place for a lock or a socket.
    if (Testing::MountReadOnly(offered.ToString())) {
        EXPECT_NE(GetRuntimeDirectory(), offered);
        EXPECT_EQ(umount2(offered.c_str(), MNT_DETACH), 0);
        EXPECT_EQ(GetRuntimeDirectory(), offered);
    }

    fs::permissions(offered.c_str(), fs::perms::all);
    const Path fallback = GetRuntimeDirectory();
    EXPECT_NE(fallback, offered);
    EXPECT_EQ(permissionsOf(fallback), fs::perms::owner_all);

    RemoveAll(fallback);
    fs::create_directory_symlink(folder.GetPath(), fallback.c_str());
    EXPECT_THROW(GetRuntimeDirectory(), FileSystemException);
}

// What an ended process left is cleared away, but not the unfinished work that its recovery is to take in hand, which
// is found among the leftovers all the same.
TEST_F(FileSystemTest, OnlyWhatAnEndedProcessHasLeftIsClearedAwayUnlessItIsToBeRecovered)
{
    const Path parent = folder / "parent";
    const TemporaryDirectory inUse("work", parent);
    FileSystem::CreateDirectories(parent / "work-backup");
    const pid_t child = fork();
    if (child == 0) {
        const TemporaryDirectory abandoned("work", parent);
        const TemporaryDirectory unfinished("work", parent, FileSystem::Leftover::Recovered);
        FileSystem::ReplaceAtomically(parent / "file", [](const Path&) { _exit(0); });
    }
    waitpid(child, nullptr, 0);
    ASSERT_EQ(FileSystem::GetDirectories(parent).Count(), 4);
    ASSERT_EQ(FileSystem::GetFiles(parent).Count(), 1);
    ASSERT_EQ(FileSystem::FindLeftovers(parent, "work").Ended.Count(), 2);

    {
        const TemporaryDirectory other("other", parent);
    }
    FileSystem::ReplaceAtomically(
        parent / "outer", [&](const Path&) { FileSystem::WriteAtomically(parent / "inner", ""); });
    const FileSystem::FoundLeftovers unfinished = FileSystem::FindLeftovers(parent, "work");
    ASSERT_EQ(unfinished.Ended.Count(), 1);
    EXPECT_EQ(unfinished.InUse, List<Path>{inUse.GetPath()});
    List<Path> expected{inUse.GetPath(), parent / "work-backup", unfinished.Ended[0].Entry};
    std::ranges::sort(expected);
    EXPECT_EQ(FileSystem::GetDirectories(parent), expected);
    EXPECT_EQ(FileSystem::GetFiles(parent), (List<Path>{parent / "inner", parent / "outer"}));
}

// A prefix that ends with a dash takes no second one, and what a version that gave it one left is cleared away too.
TEST_F(FileSystemTest, AMarkAfterADashTakesNoSecondDash)
{
    const Path parent = folder / "parent";
    const TemporaryDirectory inUse("work-", parent);
    EXPECT_EQ(inUse.GetPath().GetFileName().std_str().find("--"), std::string::npos) << inUse.GetPath();
    for (const char* name : {"work--lockp-0123456789abcdef-AbCdEf", "work-lockp-0123456789abcdef-AbCdEf"})
        FileSystem::CreateDirectories(parent / name);
    FileSystem::RemoveLeftovers(parent);
    EXPECT_EQ(FileSystem::GetDirectories(parent), List<Path>{inUse.GetPath()});
}

// Where the file system keeps no locks, files are still saved and folders made, each at its first try, and what they
// leave is never taken for a leftover, since nobody can tell whether its owner still works on it.
TEST_F(FileSystemTest, WithoutLocksOnlyWhatIsMadeIsMadeAndNothingIsTakenForALeftover)
{
    const Path parent = folder / "parent";
    const Testing::LockFault noLocks(ENOLCK);
    std::optional<TemporaryDirectory> unlocked;
    unlocked.emplace("work", parent);
    FileSystem::WriteAtomically(parent / "file", "saved");
    EXPECT_EQ(FileSystem::ReadAllBytes(parent / "file"), "saved");
    EXPECT_EQ(FileSystem::GetFiles(parent), List<Path>{parent / "file"});
    const TemporaryDirectory other("work", parent);
    EXPECT_EQ(FileSystem::GetDirectories(parent).Count(), 2);
    const FileSystem::FoundLeftovers found = FileSystem::FindLeftovers(parent, "work");
    EXPECT_TRUE(found.Ended.IsEmpty());
    EXPECT_EQ(found.InUse.Count(), 2);
    unlocked.reset();
    EXPECT_EQ(FileSystem::GetDirectories(parent), List<Path>{other.GetPath()});
}

TEST_F(FileSystemTest, ATemporaryDirectoryTakesItsContentButNotLinkTargetsWithIt)
{
    const Path outside = folder.Write("outside/file", "");
    {
        const TemporaryDirectory directory("work", folder.GetPath());
        fs::create_directory_symlink(folder / "outside", (directory / "link").c_str());
    }
    EXPECT_THAT(GetDirectories(folder.GetPath()), ElementsAre(folder / "outside"));
    EXPECT_TRUE(IsFile(outside));
}

namespace {

/// Lowers this process's limit of open descriptors, which children inherit too.
bool limitDescriptors(rlim_t count)
{
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = std::min(count, limit.rlim_max);
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

}

// With every descriptor in use, a new temporary folder fails with that cause, and leaves nothing of its attempt.
TEST_F(FileSystemTest, ANewTemporaryFolderWithoutADescriptorTellsSoAndLeavesNothing)
{
    if (Testing::ChecksNeedDescriptors)
        GTEST_SKIP() << "the sanitizer's check of each virtual call needs descriptors of its own";
    const Path parent = folder / "parent";
    FileSystem::CreateDirectories(parent);
    constexpr int Told = 10;
    Testing::ChildProcess child([&] {
        constexpr rlim_t Limit = 64;
        if (!limitDescriptors(Limit))
            return 1;
        while (open("/dev/null", O_RDONLY) >= 0) { }
        try {
            const TemporaryDirectory temporary("work", parent);
            return 2;
        } catch (const FileSystemException& exception) {
            return exception.GetCode() == EMFILE ? Told : 3;
        }
    });
    EXPECT_EQ(child.Wait(), Told);
    EXPECT_THAT(GetDirectories(parent), IsEmpty());
}

// Without a descriptor to look with, as under a low `ulimit -n`, a leftover cannot be told from one that another
// process holds, nor the folder listed: each look fails with that cause, rather than finding the leftover in use or
// finding none, so that the program that looks can name the true cause.
TEST_F(FileSystemTest, WithoutADescriptorLookingAtLeftoversFailsWithThatCause)
{
    if (Testing::ChecksNeedDescriptors)
        GTEST_SKIP() << "the sanitizer's check of each virtual call needs descriptors of its own";
    const Path leftover = folder / MarkAsOurs("work");
    CreateDirectories(leftover);
    const struct {
        const char* name;
        std::function<void()> look;
    } looks[] = {
        {"try to take", [&] { EntryLock::TryTake(leftover); }},
        {"take a new one", [&] { EntryLock::TakeNew(leftover); }},
        {"find", [&] { FindLeftovers(folder.GetPath(), "work"); }},
        {"one at a time", [&] { ForEachLeftover(folder.GetPath(), "work", [](TakenLeftover&) {}); }},
    };
    constexpr int Told = 10;
    for (const auto& [name, look] : looks) {
        Testing::ChildProcess child([&] {
            try {
                const Testing::NoMoreOpenFiles limit;
                look();
                return 1;
            } catch (const FileSystemException& exception) {
                return exception.GetCode() == EMFILE ? Told : 2;
            }
        });
        EXPECT_EQ(child.Wait(), Told) << name;
    }
    // With descriptors, the leftover is found ended, and nothing of the looks holds it.
    EXPECT_THAT(FindLeftovers(folder.GetPath(), "work").Ended, SizeIs(1));
}

// A sweep takes the leftovers in hand one at a time, so that many of them, more than a process may open at once, all
// go: those of ended temporaries, and the staging folders of killed installs, which their recovery takes in hand.
TEST_F(FileSystemTest, ASweepTakesMoreLeftoversThanAProcessMayOpenAtOnce)
{
    constexpr int Leftovers = 300;
    constexpr rlim_t Limit = 128;
    const struct {
        const char* prefix;
        Leftover kind;
        std::function<void(const Path&)> sweep;
    } sweeps[] = {
        {"work", Leftover::Removed, [](const Path& parent) { RemoveLeftovers(parent); }},
        {".installing-", Leftover::Recovered, [](const Path& parent) { StagedInstall::Recover(parent, {}); }},
    };
    for (const auto& [prefix, kind, sweep] : sweeps) {
        const Path parent = folder / "parent";
        FileSystem::RemoveAll(parent);
        Testing::ChildProcess leave([&] {
            List<std::unique_ptr<TemporaryDirectory>> left;
            for (int count = 0; count < Leftovers; ++count) {
                left.Add(std::make_unique<TemporaryDirectory>(prefix, parent, kind));
                left.back()->Keep();
            }
            return 0;
        });
        ASSERT_EQ(leave.Wait(), 0) << prefix;
        ASSERT_EQ(GetDirectories(parent).Count(), Leftovers) << prefix;
        Testing::ChildProcess sweeper([&] {
            if (!limitDescriptors(Limit))
                return 1;
            sweep(parent);
            return 0;
        });
        ASSERT_EQ(sweeper.Wait(), 0) << prefix;
        EXPECT_THAT(GetDirectories(parent), IsEmpty()) << prefix;
    }
}
