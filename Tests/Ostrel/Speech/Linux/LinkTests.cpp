#include "Ostrel/Speech/Link/Linux/Socket.h"
#include "Ostrel/Speech/Link/Listener.h"
#include "Tests/Support/Basics/ExpectFailure.h"
#include "Tests/Support/Basics/TemporaryFolder.h"
#include "Tests/Support/Basics/Wait.h"
#include "Tests/Support/Speech/SpeechTest.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <limits>
#include <sstream>

namespace {

using namespace Ostrel::Kantelo;
using namespace Zorlin;
using namespace std::chrono_literals;

std::string Frame(std::uint32_t command, std::uint32_t length, std::string_view payload)
{
    const std::uint32_t header[] = {0, 0, command, 0, length, 0};
    return std::string(reinterpret_cast<const char*>(header), sizeof header).append(payload);
}

FileDescriptor Dial(const Path& path)
{
    FileDescriptor socket = CreateSocket();
    const sockaddr_un address = MakeAddress(path);
    return connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ? std::move(socket)
                                                                                                   : FileDescriptor();
}

// Sends the bytes, says that no more will come, and waits for the program's reaction.
Message SendRaw(std::string_view bytes)
{
    FileDescriptor socket = Dial(GetControlSocketPath());
    EXPECT_EQ(write(socket.Get(), bytes.data(), bytes.size()), std::ssize(bytes));
    shutdown(socket.Get(), SHUT_WR);
    return Connection(std::move(socket)).Receive(30s);
}

int ProgramId()
{
    return static_cast<int>(SendRaw(Frame(1, 2, "{}")).payload["pid"].ToInt64());
}

using Link = Testing::SpeechTest;

TEST_F(Link, ABrokenMessageEndsOnlyItsOwnConnection)
{
    m_client.Connect();
    const int program = ProgramId();
    for (const std::string& bytes : {Frame(3, 2, "{}").substr(0, 10), Frame(3, 100, "{}"), Frame(3, 0xFFFFFFFF, ""),
             Frame(3, 2, "[]"), Frame(3, 1, "{")}) {
        try {
            SendRaw(bytes);
            ADD_FAILURE() << "answered " << bytes;
        } catch (const IOException& exception) {
            EXPECT_EQ(exception.GetCode(), ECONNRESET);
        }
    }
    EXPECT_EQ(SendRaw(Frame(99, 2, "{}")).status, Status::UnknownCommand);
    EXPECT_EQ(ProgramId(), program);
    EXPECT_NO_THROW(m_client.Predict(requestFor("はい")));
}

TEST_F(Link, WaitingForAStalledPeerIsBounded)
{
    const Path path = FileSystem::GetRuntimeDirectory() / "stalled";
    const Listener listener(path);
    Connection connection = Connection::Open(path).value();
    EXPECT_THROW(connection.Receive(20ms), IOException);
    EXPECT_THROW(connection.Send({.payload = Value::CreateObject({{"a", String(8 << 20, 'a')}})}, 20ms), IOException);
}

// A payload beyond the bound is refused before a byte of it is sent or waited for.
TEST_F(Link, APayloadIsBoundedBeforeItIsSentOrRead)
{
    constexpr auto Moment = 50ms;
    // What the other end relies on, whatever the code says.
    constexpr std::uint32_t Bound = 64 << 20;
    constexpr std::uint32_t Unbounded = std::numeric_limits<std::uint32_t>::max();
    const Path path = FileSystem::GetRuntimeDirectory() / "bounded";
    Listener listener(path);

    // A header alone: the payload that it announces never comes.
    const struct {
        std::uint32_t length;
        std::uint32_t maxBytes;
        bool isRefused;
    } cases[] = {
        {Bound, Unbounded, false},
        {Bound + 1, Unbounded, true},
        {Bound + 1, Bound, true},
        {1000, 1000, false},
        {1001, 1000, true},
    };
    for (const auto& [length, maxBytes, isRefused] : cases) {
        SCOPED_TRACE(testing::Message() << length << " of " << maxBytes);
        const FileDescriptor peer = Dial(path);
        Connection connection = listener.Accept(30s).value();
        const std::string header = Frame(3, length, "");
        ASSERT_EQ(write(peer.Get(), header.data(), header.size()), std::ssize(header));
        if (isRefused)
            EXPECT_FAILURE(connection.Receive(Moment, maxBytes), InvalidFormatException, "message is too large");
        else
            EXPECT_THROW(connection.Receive(Moment, maxBytes), IOException);
    }

    // Nobody reads, so a payload that is sent times out.
    Connection sender = Connection::Open(path).value();
    const auto payloadOf = [](std::size_t bytes) {
        constexpr std::size_t Braces = sizeof R"({"a":""})" - 1;
        return Value::CreateObject({{"a", String(bytes - Braces, 'a')}});
    };
    EXPECT_FAILURE(
        sender.Send({.payload = payloadOf(Bound + 1)}, Moment), InvalidFormatException, "message is too large");
    EXPECT_THROW(sender.Send({.payload = payloadOf(Bound)}, Moment), IOException);
}

// The memory of the processes in KiB, with the pages that they share counted once: their proportional set sizes.
std::int64_t SumMemory(const std::vector<int>& processes)
{
    constexpr std::string_view Field = "Pss:";
    std::int64_t kibibytes = 0;
    for (const int process : processes) {
        std::istringstream lines(Testing::ReadFile("/proc/" + std::to_string(process) + "/smaps_rollup"));
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with(Field))
                kibibytes += std::stoll(line.substr(Field.size()));
        }
    }
    return kibibytes;
}

// The system call in which the process waits; -1 while it runs, and when it is gone.
long SystemCallOf(pid_t process)
{
    long call = -1;
    std::istringstream(Testing::ReadFile("/proc/" + std::to_string(process) + "/syscall")) >> call;
    return call;
}

// Whether the peer has taken every byte that was written to the socket.
bool IsAllTaken(const FileDescriptor& socket)
{
    int unread = -1;
    return ioctl(socket.Get(), SIOCOUTQ, &unread) == 0 && unread == 0;
}

// A length that a client announces costs the program nothing until its bytes come. Each connection is served by a
// worker process of its own, so the program's memory is that of all its processes, with what they share counted once.
TEST_F(Link, AnAnnouncedPayloadCostsNothingUntilItIsSent)
{
    constexpr int ConnectionCount = 10;
    constexpr std::int64_t MemoryLimitKibibytes = 64 << 10;
    m_client.Connect();
    const int program = ProgramId();
    // The client's own worker, once the one that answered ProgramId has gone.
    ASSERT_TRUE(Testing::WaitUntil([] { return Testing::ListProcessesOfThisTest().size() == 2; }));
    const std::vector<int> before = Testing::ListProcessesOfThisTest();

    std::vector<FileDescriptor> clients;
    const std::string header = Frame(3, MaxPayloadBytes, "");
    for (int index = 0; index < ConnectionCount; ++index) {
        clients.push_back(Dial(GetControlSocketPath()));
        ASSERT_EQ(write(clients.back().Get(), header.data(), header.size()), std::ssize(header));
    }
    // Every header has been read, and then each of the new workers has gone on to wait for its payload.
    const auto isWaitingForPayload = [](int process) {
        const long call = SystemCallOf(process);
        return call == SYS_poll || call == SYS_ppoll;
    };
    std::vector<int> processes;
    ASSERT_TRUE(Testing::WaitUntil([&] {
        if (!std::ranges::all_of(clients, IsAllTaken))
            return false;
        processes = Testing::ListProcessesOfThisTest();
        return std::ranges::count_if(processes, [&](int process) {
            return std::ranges::find(before, process) == before.end() && isWaitingForPayload(process);
        }) == ConnectionCount;
    })) << processes.size()
        << " processes";

    const std::int64_t memory = SumMemory(processes);
    EXPECT_LT(memory, MemoryLimitKibibytes) << "KiB in " << processes.size() << " processes";
    EXPECT_NE(std::ranges::find(processes, program), processes.end());
}

// One that connected before the listener stopped is handed over whole, and one that comes after is refused at once.
TEST_F(Link, AListenerThatStopsHandsOverWhoWasWaitingAndRefusesTheRest)
{
    const Path path = FileSystem::GetRuntimeDirectory() / "stopping";
    Listener listener(path);
    Connection early = Connection::Open(path).value();
    early.Send({Command::Hello}, 30s);

    List<Connection> waiting = listener.StopListening();
    EXPECT_FALSE(Connection::Open(path));
    ASSERT_EQ(waiting.Count(), 1);
    EXPECT_EQ(waiting[0].Receive(30s).command, Command::Hello);
    waiting[0].Send({Command::Hello}, 30s);
    EXPECT_EQ(early.Receive(30s).command, Command::Hello);
}

// Descriptors that a signal lets go of, so that a shortage passes: one for the waiting client, and more, so that the
// stop can see that nobody else waits.
constexpr int SpareCount = 3;
volatile std::sig_atomic_t spareDescriptors[SpareCount] = {-1, -1, -1};

// Whether the process sleeps in a system call, as the stop does only while it waits out a shortage.
bool IsAsleep(pid_t process)
{
    const long call = SystemCallOf(process);
    return call == SYS_nanosleep || call == SYS_clock_nanosleep;
}

// Out of descriptors, the program that leaves cannot take its waiting client yet, and waits for a shortage to pass.
// The descriptors come back only once the stop is seen waiting, however late a busy machine lets it get there.
TEST_F(Link, AStopWaitsOutAShortageOfDescriptorsThatPasses)
{
    const Path path = FileSystem::GetRuntimeDirectory() / "short";
    Listener listener(path);
    const Connection client = Connection::Open(path).value();
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGUSR1, [](int) {
            for (const int descriptor : spareDescriptors)
                close(descriptor);
        });
        // Whatever else is open, this leaves no descriptor free below the limit.
        const auto lowestFree = static_cast<rlim_t>(dup(STDERR_FILENO));
        const rlimit few{.rlim_cur = lowestFree + 1 + SpareCount, .rlim_max = lowestFree + 1 + SpareCount};
        setrlimit(RLIMIT_NOFILE, &few);
        for (int index = 0, descriptor = 0; (descriptor = dup(STDERR_FILENO)) >= 0; ++index)
            spareDescriptors[index % SpareCount] = descriptor;
        _exit(listener.StopListening().Count() == 1 ? 0 : 1);
    }
    int status = 0;
    bool hasWaited = false;
    if (!Testing::WaitUntil([&] {
            if (!hasWaited && IsAsleep(child))
                hasWaited = kill(child, SIGUSR1) == 0;
            return waitpid(child, &status, WNOHANG) == child;
        })) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ADD_FAILURE() << "the stop did not end";
    }
    EXPECT_TRUE(hasWaited) << "the stop did not wait out the shortage";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(Link, AnotherUserIsTurnedAway)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can act as another user";
    const Path folder = FileSystem::GetRuntimeDirectory();
    Listener listener(folder / "open");
    chmod((folder / "open").c_str(), 0777);
    chmod(folder.c_str(), 0711);
    if (fork() == 0)
        _exit(chdir(folder.c_str()) == 0 && setuid(65534) == 0 && Dial("open") ? 0 : 1);
    wait(nullptr);
    chmod(folder.c_str(), 0700);
    EXPECT_THROW(listener.Accept(30s), IOException);
}

TEST_F(Link, AProgramKilledInMidStreamFailsTheVoiceAndIsStartedAgain)
{
    const auto voice = m_client.SynthesizeAsync(requestForLongVoice());
    ASSERT_TRUE(Testing::WaitUntil([&] { return voice->GetSampleCount() > 0; }));
    const int killed = ProgramId();
    kill(killed, SIGKILL);

    EXPECT_THROW(voice->WaitUntilFinished(), KanteloRequestException);
    EXPECT_EQ(voice->GetState(), StreamResult::State::Failed);
    EXPECT_NE(voice->GetError(), "");

    EXPECT_GT(m_client.Synthesize(requestFor("はい"))->GetSampleCount(), 0);
    EXPECT_NE(ProgramId(), killed);
}

}
