// The server in this process, on the real socket, met by a client just as it decides to leave.

#include "Kantelo/Server/Server.h"
#include "Tests/Support/Basics/Wait.h"
#include "Tests/Support/Speech/SpeechTest.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <future>
#include <thread>

namespace {

using namespace Ostrel::Kantelo;
using namespace std::chrono_literals;

Message Greet(Connection& connection)
{
    connection.Send({Command::Hello}, 30s);
    return connection.Receive(30s);
}

// Each worker of the server is a copy of this process, with copies of its clients' ends, so closing one would not be
// seen. Shutting it down is.
void HangUp(std::optional<Connection>& connection)
{
    connection->Interrupt();
    connection.reset();
}

// A server started on demand, on a thread of its own until it leaves. The first time it decides to leave, a client
// connects and whatever else the test asks for happens; that client is the late comer.
class LeavingServer {
public:
    explicit LeavingServer(std::function<void()> meanwhile = {})
        : m_engine(Kantelo::Dictionary(), m_voices.FindNarrators())
        , m_server(m_engine, m_voices, Kantelo::InstanceLock(LockPath()), [this, meanwhile] { onLeaving(meanwhile); })
        , m_running([this] {
            m_server.Run(true);
            m_hasLeft = true;
        })
    {
    }

    ~LeavingServer()
    {
        // Whatever a failed test left connected, the server ends as the program does when it is asked to. The signal
        // goes to its own thread, which reads the flag that it sets.
        if (!m_hasLeft)
            pthread_kill(m_running.native_handle(), SIGTERM);
        m_running.join();
        // The server lets ended workers vanish by themselves, which would leave nothing for other tests to reap.
        std::signal(SIGCHLD, SIG_DFL);
    }

    static Zorlin::Path LockPath() { return Zorlin::FileSystem::GetRuntimeDirectory() / "kantelo.lock"; }

    // Its first client comes and goes, so that it decides to leave soon after, and the late comer connects then.
    Connection MeetAsItLeaves()
    {
        std::optional<Connection> first = Connection::Open(GetControlSocketPath()).value();
        EXPECT_EQ(Greet(*first).payload["pid"].ToInt64(), getpid());
        HangUp(first);
        return TakeLateComer();
    }

    // The client that connected as it decided to leave.
    Connection TakeLateComer()
    {
        std::future<std::optional<Connection>> lateComer = m_lateComer.get_future();
        if (lateComer.wait_for(30s) != std::future_status::ready)
            throw std::runtime_error("the server did not decide to leave");
        std::optional<Connection> connection = lateComer.get();
        if (!connection)
            throw std::runtime_error("nobody listened as the server left");
        return std::move(*connection);
    }

    bool HasLeft() const { return m_hasLeft; }
    int Leavings() const { return m_leavings; }

private:
    void onLeaving(const std::function<void()>& meanwhile)
    {
        if (m_leavings++ > 0)
            return;
        m_lateComer.set_value(Connection::Open(GetControlSocketPath()));
        if (meanwhile)
            meanwhile();
    }

    Kantelo::VoiceFolders m_voices{"/usr/share", Testing::GetVoicesFolder()};
    Kantelo::Engine m_engine;
    Kantelo::Server m_server;
    std::promise<std::optional<Connection>> m_lateComer;
    std::atomic<int> m_leavings = 0;
    std::atomic<bool> m_hasLeft = false;
    std::jthread m_running;
};

// The late comer is served by the server it connected to, which listens again for all who come after, and leaves
// once they have gone.
TEST(Server, AClientThatConnectsAsItLeavesIsServed)
{
    LeavingServer server;
    std::optional<Connection> lateComer(server.MeetAsItLeaves());
    EXPECT_EQ(Greet(*lateComer).payload["pid"].ToInt64(), getpid());
    std::optional<Connection> next = Connection::Open(GetControlSocketPath()).value();
    EXPECT_EQ(Greet(*next).payload["clients"].ToInt64(), 2);
    HangUp(next);

    HangUp(lateComer);
    EXPECT_TRUE(Testing::WaitUntil([&] { return server.HasLeft(); }));
    EXPECT_EQ(server.Leavings(), 2);
}

// A client that ends asks the server to leave, and it stays for one that connects just then.
TEST(Server, AClientThatConnectsAsItIsAskedToLeaveIsServed)
{
    LeavingServer server;
    std::optional<Connection> asker = Connection::Open(GetControlSocketPath()).value();
    asker->Send({Command::Leave}, 30s);
    const Message answer = asker->Receive(30s);
    EXPECT_EQ(answer.command, Command::Leave);
    EXPECT_FALSE(answer.payload["left"].ToBool());
    std::optional<Connection> lateComer(server.TakeLateComer());
    EXPECT_EQ(Greet(*lateComer).payload["clients"].ToInt64(), 2);

    HangUp(asker);
    HangUp(lateComer);
    EXPECT_TRUE(Testing::WaitUntil([&] { return server.HasLeft(); }));
}

// Where it cannot listen again, the late comer is served all the same, while the next program can start for whoever
// comes after. The server stays until the late comer has gone.
TEST(Server, AClientThatConnectsAsItLeavesIsServedWhereItCannotListenAgain)
{
    const struct {
        const char* name;
        std::function<void()> hinder;
    } cases[] = {
        {"its lock was taken", [] { Zorlin::FileSystem::RemoveAll(LeavingServer::LockPath()); }},
        {"its socket cannot be made again",
            [] {
                Zorlin::FileSystem::RemoveAll(GetControlSocketPath());
                Zorlin::FileSystem::CreateDirectories(GetControlSocketPath() / "in the way");
            }},
    };
    for (const auto& [name, hinder] : cases) {
        SCOPED_TRACE(name);
        LeavingServer server(hinder);
        std::optional<Connection> lateComer(server.MeetAsItLeaves());
        EXPECT_EQ(Greet(*lateComer).payload["pid"].ToInt64(), getpid());
        Zorlin::FileDescriptor lock(open(LeavingServer::LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
        EXPECT_TRUE(Testing::WaitUntil([&] { return flock(lock.Get(), LOCK_EX | LOCK_NB) == 0; }));
        lock.Reset();
        EXPECT_EQ(Greet(*lateComer).payload["pid"].ToInt64(), getpid());
        EXPECT_FALSE(server.HasLeft()) << "it left while serving";

        HangUp(lateComer);
        EXPECT_TRUE(Testing::WaitUntil([&] { return server.HasLeft(); }));
        Zorlin::FileSystem::RemoveAll(GetControlSocketPath());
    }
}

}
