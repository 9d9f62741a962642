#include "ZorlinCore/Files/PathMutex.h"

#include "Tests/Support/Basics/KilledChild.h"
#include "Tests/Support/Basics/LockFault.h"
#include "Tests/Support/Basics/LockWaiter.h"
#include "Tests/Support/Basics/SmallDisk.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <optional>
#include <poll.h>
#include <unistd.h>

using namespace Zorlin;

namespace {

// The child's answer where it could not be set up as the case asks, as without a mount namespace.
constexpr int Unprepared = 77;

class PathMutexTest : public testing::Test {
protected:
    PathMutexTest()
    {
        FileSystem::CreatePrivateDirectory(m_runtime);
        setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), true);
    }
    ~PathMutexTest() override
    {
        if (m_previousRuntime)
            setenv("XDG_RUNTIME_DIR", m_previousRuntime->c_str(), true);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

    const Testing::TemporaryFolder m_folder;
    const Path m_settings = m_folder / "settings";
    const Path m_file = m_settings / "setting.toml";
    const Path m_runtime = m_folder / "runtime";

private:
    std::optional<std::string> m_previousRuntime
        = std::getenv("XDG_RUNTIME_DIR") ? std::optional<std::string>(std::getenv("XDG_RUNTIME_DIR")) : std::nullopt;
};

}

// However another program was started, and whatever path leads it to the file, it waits for the lock that this one
// holds, so that neither loses what the other saved.
TEST_F(PathMutexTest, EveryProgramWaitsForTheOneLockOfAFile)
{
    const Path elsewhere = m_folder / "other runtime";
    const Path link = m_folder / "link";
    FileSystem::CreatePrivateDirectory(elsewhere);
    std::filesystem::create_directory_symlink(m_settings.c_str(), link.c_str());
    const struct {
        const char* name;
        std::function<bool(Path& file)> prepare;
    } programs[] = {
        {"without a runtime folder", [](Path&) { return unsetenv("XDG_RUNTIME_DIR") == 0; }},
        {"with another runtime folder", [&](Path&) { return setenv("XDG_RUNTIME_DIR", elsewhere.c_str(), true) == 0; }},
        {"with a read-only runtime folder", [&](Path&) { return Testing::MountReadOnly(m_runtime.ToString()); }},
        {"through a link to the folder", [&](Path& file) { return (file = link / m_file.GetFileName(), true); }},
        // Its lock file is there from before.
        {"in a folder that has become read-only", [&](Path&) { return Testing::MountReadOnly(m_settings.ToString()); }},
    };
    for (const auto& [name, prepare] : programs) {
        std::optional<PathMutex> lock;
        Testing::HoldingChild holder([&] { lock.emplace(m_file); }, [] {});
        ASSERT_TRUE(holder.HasTaken());
        Testing::ChildProcess other([&] {
            Path file = m_file;
            if (!prepare(file))
                return Unprepared;
            const PathMutex otherLock(file);
            return 0;
        });
        const Testing::LockWait found = Testing::WaitUntilWaitingForLock(other.GetId());
        EXPECT_EQ(holder.Release(), 0);
        const int answer = other.Wait();
        if (answer == Unprepared)
            continue;
        EXPECT_EQ(found, Testing::LockWait::Waiting) << name;
        EXPECT_EQ(answer, 0) << name;
    }
}

// Where no lock can be made, the file cannot be written either, and the save says why; a lock that cannot be had must
// not fail it first.
TEST_F(PathMutexTest, AFolderWhereNoLockCanBeMadeLeavesTheWorkToItself)
{
    FileSystem::CreateDirectories(m_settings);
    Testing::ChildProcess other([&] {
        if (!Testing::MountReadOnly(m_settings.ToString()))
            return Unprepared;
        const PathMutex lock(m_file);
        return FileSystem::Exists(PathMutex::GetLockFile(m_file)) ? 1 : 0;
    });
    const int answer = other.Wait();
    if (answer == Unprepared)
        GTEST_SKIP() << "no mount namespace";
    EXPECT_EQ(answer, 0);

    // A file system that keeps no locks, the same.
    Testing::ChildProcess unlocked([&] {
        const Testing::LockFault fault(ENOLCK);
        const PathMutex lock(m_file);
        return 0;
    });
    EXPECT_EQ(unlocked.Wait(), 0);
}

// A program started while the lock is held, such as a helper that outlives the save, must not keep other processes
// out once this one lets go.
TEST_F(PathMutexTest, AProgramStartedWhileItIsHeldDoesNotKeepIt)
{
    std::optional<PathMutex> lock(std::in_place, m_file);
    const auto program = Testing::StartSleepingProgram();
    ASSERT_TRUE(program);
    lock.reset();

    int taken[2] = {};
    ASSERT_EQ(pipe2(taken, O_CLOEXEC), 0);
    Testing::ChildProcess other([&] {
        close(taken[0]);
        const PathMutex otherLock(m_file);
        const char told = 't';
        return write(taken[1], &told, 1) == 1 ? 0 : 1;
    });
    close(taken[1]);
    pollfd readable{.fd = taken[0], .events = POLLIN};
    // Long enough for a busy machine; the other process takes the lock at once unless the program keeps it.
    constexpr int LimitMilliseconds = 30'000;
    EXPECT_EQ(poll(&readable, 1, LimitMilliseconds), 1);
    close(taken[0]);
}
