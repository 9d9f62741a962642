#include "ZorlinCore/Threads/Process.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "Tests/Support/Basics/Wait.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <csignal>
#include <fcntl.h>
#include <gmock/gmock.h>

using namespace Zorlin;
using namespace testing;
using namespace std::chrono_literals;

namespace {

ProcessOptions script(const char* text)
{
    return {.arguments = {"sh", "-c", text}, .pipedDescriptor = 1};
}

/// An orphan stays a zombie until somebody reaps it, which not every container does.
bool endsSoon(const String& id)
{
    return Testing::WaitUntil([&] {
        const String status = Testing::ReadFile("/proc/" + id.Trim() + "/stat");
        return status.empty() || status.Contains(") Z ");
    });
}

}

TEST(Process, PassesArgumentsEnvironmentAndFolderUntouched)
{
    const auto result = Process::Run({
        .arguments = {"sh", "-c", R"sh(cat; echo "$0|$ADDED|${HOME-removed}|$(pwd)"; exit 3)sh", "a b; $(false)"},
        .environment = {{"ADDED", "x=y"}, {"HOME", std::nullopt}},
        .workingDirectory = "/usr",
    });
    EXPECT_EQ(result.output, "a b; $(false)|x=y|removed|/usr\n");
    EXPECT_EQ(result.exitCode, 3);
}

TEST(Process, AProgramThatCannotStartThrows)
{
    const Testing::TemporaryFolder folder;
    EXPECT_THROW(Process({.arguments = {"no-such-program"}}), IOException);
    EXPECT_THROW(Process({.arguments = {folder.Write("not-executable", "")}}), IOException);
    EXPECT_THROW(Process::StartDetached({.arguments = {"true"}, .workingDirectory = folder / "missing"}), IOException);
}

TEST(Process, PipesAChosenDescriptorAndLeaksNoOther)
{
    const FileDescriptor inheritable(fcntl(0, F_DUPFD, 40));
    Process process({.arguments = {"sh", "-c", "echo noise; echo one >&3; [ -e /proc/$$/fd/40 ] || printf two >&3"},
        .pipedDescriptor = 3,
        .isSilent = true});
    EXPECT_EQ(process.ReadLine(), "one");
    EXPECT_EQ(process.ReadLine(), "two");
    EXPECT_EQ(process.ReadLine(), std::nullopt);
}

// Also when our descriptor has the number that the child gets it under, or the one of the piped descriptor.
TEST(Process, SharesADescriptorWithTheChildAndWhatItStarts)
{
    // A number that is free, since its descriptor closes at once.
    const int high = FileDescriptor(fcntl(0, F_DUPFD_CLOEXEC, 100)).Get();
    const struct {
        int piped;
        int shared; ///< -1 for the number that the pipe got
    } cases[] = {{1, -1}, {high - 1, high}, {high, high}};
    for (const auto& [piped, shared] : cases) {
        SCOPED_TRACE(piped);
        std::array<int, 2> ends{};
        ASSERT_EQ(pipe2(ends.data(), O_CLOEXEC), 0);
        const FileDescriptor reader(ends[0]);
        FileDescriptor writer(ends[1]);
        if (shared >= 0)
            writer.Reset(dup3(writer.Get(), shared, O_CLOEXEC));

        const int given = std::max(piped, 2) + 1;
        const auto result
            = Process::Run({.arguments = {"sh", "-c", String::Format("(echo kept >/proc/self/fd/{}) & wait", given)},
                .pipedDescriptor = piped,
                .sharedDescriptor = writer.Get()});
        EXPECT_EQ(result.exitCode, 0);
        writer.Reset();
        EXPECT_EQ(Testing::ReadFile(String::Format("/proc/self/fd/{}", reader.Get())), "kept\n");
        EXPECT_EQ(result.output, "");
    }
}

TEST(Process, WaitsTimeOutAndTerminationEscalates)
{
    EXPECT_EQ(Process::Run({.arguments = {"yes"}}, 20ms).exitCode, std::nullopt);

    Process polite(script("exec sleep 600"));
    EXPECT_EQ(polite.ReadLine(10ms), std::nullopt);
    EXPECT_EQ(polite.Wait(10ms), std::nullopt);
    polite.Terminate(30s);
    EXPECT_EQ(polite.Wait(), 128 + SIGTERM);

    Process stubborn(script("trap '' TERM; echo ready; sleep 600"));
    stubborn.ReadLine();
    stubborn.Terminate(10ms);
    EXPECT_EQ(stubborn.Wait(), 128 + SIGKILL);
}

TEST(Process, OutlivesTheStartingThreadButNotItsObject)
{
    std::optional<Process> process;
    std::thread([&] { process.emplace(script("sleep 600 & echo $!; wait")); }).join();
    const String grandchild = process->ReadLine().value();
    EXPECT_EQ(process->Wait(50ms), std::nullopt);
    process.reset();
    EXPECT_TRUE(endsSoon(grandchild));
}

TEST(Process, WhenWeAreKilledOnlyDetachedProgramsGoOn)
{
    const Testing::TemporaryFolder folder;
    const auto startAndDie = [&] {
        Process::StartDetached({
            .arguments = {"timeout", "60", "sh", "-c", "until [ -e go ]; do sleep 0.05; done; echo alive > answer"},
            .workingDirectory = folder.GetPath(),
        });
        Process server(script("sleep 600 & echo $$ $!; wait"));
        folder.Write("ids", server.ReadLine().value());
        std::raise(SIGKILL);
    };
    EXPECT_EXIT(startAndDie(), KilledBySignal(SIGKILL), "");

    const auto ids = String(Testing::ReadFile(folder / "ids")).Split(" ");
    ASSERT_THAT(ids, SizeIs(2));
    EXPECT_THAT(ids, Each(Truly(endsSoon)));
    folder.Write("go", "");
    EXPECT_TRUE(Testing::WaitUntil([&] { return Testing::ReadFile(folder / "answer") == "alive\n"; }));
}
