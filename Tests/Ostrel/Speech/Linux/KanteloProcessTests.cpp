#include "Ostrel/Speech/KanteloAPI.h"
#include "Ostrel/Speech/KanteloExceptions.h"
#include "Ostrel/Speech/KanteloProcess.h"
#include "Tests/Support/Basics/SmallDisk.h"
#include "Tests/Support/Basics/TestFiles.h"
#include "Tests/Support/Basics/Wait.h"
#include "Tests/Support/Speech/SpeechTest.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

namespace {

using namespace Ostrel::Kantelo;
using namespace std::chrono_literals;

/// How long an idle process waits for its test to end it, in seconds. Not its parent's end: that would be the end of
/// the thread that started it.
constexpr unsigned IdleLifetime = 60;

pid_t StartIdleChild()
{
    const pid_t child = fork();
    if (child == 0) {
        alarm(IdleLifetime);
        pause();
        _exit(0);
    }
    return child;
}

// As a library does that starts a program through a child that leaves at once, so that we need not reap the program.
pid_t StartIdleGrandchild()
{
    std::array<int, 2> ends{};
    if (pipe(ends.data()) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        const pid_t grandchild = StartIdleChild();
        _exit(write(ends[1], &grandchild, sizeof grandchild) == sizeof grandchild ? 0 : 1);
    }
    close(ends[1]);
    pid_t grandchild = -1;
    if (read(ends[0], &grandchild, sizeof grandchild) != sizeof grandchild)
        grandchild = -1;
    close(ends[0]);
    waitpid(child, nullptr, 0);
    return grandchild;
}

// The letter of the process's state, such as 'Z' when it has ended; 0 when it is gone.
char StateOf(pid_t process)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    std::getline(status, line);
    const auto nameEnd = line.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < line.size() ? line[nameEnd + 2] : '\0';
}

// Whether the process lives, and has not just ended with nobody to reap it yet.
bool IsAlive(pid_t process)
{
    const char state = StateOf(process);
    return state != '\0' && state != 'Z';
}

// A program that has ended is no longer ours to end, also when it was gone before we could hold it.
TEST(KanteloProcess, HasEndedOnceItsProcessIsGone)
{
    const pid_t child = StartIdleChild();
    ASSERT_GT(child, 0);
    const KanteloProcess running(child);
    EXPECT_FALSE(running.HasEnded());

    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(running.HasEnded());
    EXPECT_TRUE(KanteloProcess(child).HasEnded());
}

using KanteloLaunch = Testing::SpeechTest;

// Another thread of ours may start a program while the speech program starts, and until the program runs, its process
// holds all our descriptors: a child of ours, or the child of one that has already left. It is not the speech
// program's, and is not ended with it.
TEST_F(KanteloLaunch, AProcessOfOursThatStartsMeanwhileIsNotTakenForTheProgram)
{
    Testing::InstallSpeechProgram(
        Zorlin::String::Format("exec '{}' lingering", Testing::GetBuiltPath("StandInSpeech")));
    const struct {
        const char* name;
        pid_t (*start)();
        bool isChild;
    } cases[] = {{"child", StartIdleChild, true}, {"grandchild", StartIdleGrandchild, false}};
    for (const auto& [name, start, isChild] : cases) {
        SCOPED_TRACE(name);
        pid_t process = 0;
        std::jthread starting([&] {
            if (Testing::WaitUntil([] { return !Testing::ListProcessesOfThisTest().empty(); }))
                process = start();
        });
        EXPECT_THROW(KanteloProcess::Launch(2s), KanteloNotAnsweringException);
        starting.join();

        ASSERT_GT(process, 0);
        EXPECT_TRUE(IsAlive(process)) << "it was ended";
        kill(process, SIGKILL);
        if (isChild)
            waitpid(process, nullptr, 0);
        EXPECT_TRUE(Testing::WaitUntil([] { return Testing::ListProcessesOfThisTest().empty(); }));
    }
}

using RuntimeFolder = Testing::SpeechTest;

// A runtime folder that cannot be written, as when it is mounted read-only, leaves the lock and the socket to a private
// folder that can be, which the client and the program it starts both find.
TEST_F(RuntimeFolder, ThatCannotBeWrittenStillLetsTheProgramSpeak)
{
    const std::string runtime = Zorlin::FileSystem::GetRuntimeDirectory().ToString();
    if (!Testing::MountReadOnly(runtime))
        GTEST_SKIP() << "this user may not mount";
    EXPECT_NE(Zorlin::FileSystem::GetRuntimeDirectory().ToString(), runtime);
    EXPECT_GT(m_client.Synthesize(requestFor("はい"))->GetSampleCount(), 0);
    m_client.EndKantelo();
    EXPECT_EQ(umount2(runtime.c_str(), MNT_DETACH), 0);
}

using ProgramEnd = Testing::SpeechTest;

Zorlin::Path GetProgram()
{
    return Zorlin::FileSystem::GetExecutableDirectory() / "kantelo";
}

// A program that leaves holds its lock until it has gone, so a start in that moment gives way to it, and the client
// starts the next one once it has gone.
TEST_F(ProgramEnd, AClientThatFindsTheProgramLeavingStartsTheNextOne)
{
    const Zorlin::Path starts = Zorlin::FileSystem::GetRuntimeDirectory() / "starts";
    Testing::InstallSpeechProgram(
        Zorlin::String::Format("'{}' \"$@\"; code=$?; echo $code >> '{}'; exit $code", GetProgram(), starts));
    const auto hasGivenWay = [&] {
        return Zorlin::FileSystem::Exists(starts)
            && Zorlin::FileSystem::ReadAllBytes(starts).std_str().starts_with(std::to_string(AlreadyRunningExitCode));
    };

    // As a program holds it that has stopped listening and has not yet gone.
    Zorlin::FileDescriptor leaving(
        open((Zorlin::FileSystem::GetRuntimeDirectory() / "kantelo.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    ASSERT_EQ(flock(leaving.Get(), LOCK_EX), 0);
    auto connecting = std::async(std::launch::async, [&] { m_client.Connect(); });
    ASSERT_TRUE(Testing::WaitUntil(hasGivenWay));
    leaving.Reset();
    EXPECT_NO_THROW(connecting.get());
    EXPECT_TRUE(m_client.HasStartedKantelo());
}

// Each start reads all processes, so one that gave way waits longer each time, and a slow start of another program is
// not met with a storm of starts.
TEST_F(ProgramEnd, StartsThatGiveWayComeLessOften)
{
    const Zorlin::Path starts = Zorlin::FileSystem::GetRuntimeDirectory() / "starts";
    Testing::InstallSpeechProgram(Zorlin::String::Format("date +%s%N >> '{}'; exec '{}' \"$@\"", starts, GetProgram()));
    const auto readStarts = [&] {
        std::vector<std::int64_t> nanoseconds;
        std::ifstream file(starts.c_str());
        for (std::int64_t time = 0; file >> time;)
            nanoseconds.push_back(time);
        return nanoseconds;
    };

    // As a program holds it that is slow to start.
    Zorlin::FileDescriptor starting(
        open((Zorlin::FileSystem::GetRuntimeDirectory() / "kantelo.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    ASSERT_EQ(flock(starting.Get(), LOCK_EX), 0);
    auto connecting = std::async(std::launch::async, [&] { m_client.Connect(); });
    ASSERT_TRUE(Testing::WaitUntil([&] { return readStarts().size() >= 4; }));
    starting.Reset();
    EXPECT_NO_THROW(connecting.get());
    const std::vector<std::int64_t> times = readStarts();
    // A quarter of a second, then half a second, then a second.
    EXPECT_GE(times[3] - times[0], 1'500'000'000);
}

}
