#include "ZorlinCore/Files/PathMutex.h"

#include "Tests/Support/Basics/KilledChild.h"
#include "Tests/Support/Basics/TemporaryFolder.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <optional>
#include <poll.h>
#include <unistd.h>

using namespace Zorlin;

// A program started while the lock is held, such as a helper that outlives the save, must not keep other processes
// out once this one lets go.
TEST(PathMutex, AProgramStartedWhileItIsHeldDoesNotKeepIt)
{
    const Testing::TemporaryFolder folder;
    const Path file = folder / "setting.toml";
    std::optional<PathMutex> lock(std::in_place, file);
    const auto program = Testing::StartSleepingProgram();
    ASSERT_TRUE(program);
    lock.reset();

    int taken[2] = {};
    ASSERT_EQ(pipe2(taken, O_CLOEXEC), 0);
    Testing::ChildProcess other([&] {
        close(taken[0]);
        const PathMutex otherLock(file);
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
