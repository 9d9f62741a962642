#include "Kantelo/Server/Server.h"

#include "Kantelo/Server/Session.h"
#include "Kantelo/System/Processes.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Threads/Process.h"

#include <thread>

namespace Kantelo {

namespace {

constexpr std::chrono::seconds CheckInterval(1);
constexpr std::chrono::seconds WaitForFirstClient(30);
constexpr std::chrono::seconds WaitForNextClient(2);
constexpr std::chrono::milliseconds WaitForSessionsInterval(100);

}

Server::Server(Engine& engine, VoiceFolders& voices, InstanceLock lock, std::function<void()> onLeaving)
    : m_engine(engine)
    , m_voices(voices)
    , m_lock(std::move(lock))
    , m_socketPath(Ostrel::Kantelo::GetControlSocketPath())
    , m_listener(m_socketPath)
    , m_onLeaving(std::move(onLeaving))
{
    CatchEndRequests();
    CatchStayRequests();
}

void Server::Run(bool onDemand)
{
    m_wantedUntil = std::chrono::steady_clock::now() + WaitForFirstClient;
    ForgetWorkers();
    while (!IsEndRequested() && m_lock.IsHeld() && Zorlin::FileSystem::Exists(m_socketPath)) {
        try {
            acceptClient();
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
        }
        if (onDemand && isDeserted() && !welcomeLateComers())
            break;
    }
    makeWay();
}

void Server::makeWay()
{
    // Without the lock, the socket may be a successor's. With it, no successor can start before it is let go.
    if (m_lock.IsHeld())
        Zorlin::FileSystem::RemoveAll(m_socketPath);
    m_lock.Close();
}

// Each client has a worker for as long as it is connected.
bool Server::isDeserted()
{
    const auto now = std::chrono::steady_clock::now();
    if (HasWorkers())
        m_wantedUntil = now + WaitForNextClient;
    return now > m_wantedUntil && !IsStayRequested();
}

// A client may connect after the last look for one, as the program decides to leave. It is served, and the program
// stays. One that comes after the program stopped listening is refused, and so starts the next program.
bool Server::welcomeLateComers()
{
    if (m_onLeaving)
        m_onLeaving();
    Zorlin::List<Ostrel::Kantelo::Connection> lateComers;
    try {
        lateComers = m_listener->StopListening();
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return false;
    }
    if (lateComers.empty())
        return false;
    const bool listensAgain = listenAgain();
    for (Ostrel::Kantelo::Connection& connection : lateComers) {
        try {
            startSession(std::move(connection));
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
        }
    }
    // They connected to this program, so it stays for them, while the next program can start for those who come
    // after. Each session ends when its client hangs up.
    if (!listensAgain) {
        makeWay();
        while (HasWorkers() && !IsEndRequested())
            std::this_thread::sleep_for(WaitForSessionsInterval);
    }
    return listensAgain;
}

bool Server::listenAgain()
{
    // Without the lock, the socket may be a successor's, and listening again would take it from that one.
    if (!m_lock.IsHeld())
        return false;
    try {
        m_listener.emplace(m_socketPath);
        return true;
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return false;
    }
}

void Server::acceptClient()
{
    if (auto connection = m_listener->Accept(CheckInterval))
        startSession(std::move(*connection));
}

void Server::startSession(Ostrel::Kantelo::Connection connection)
{
    // This program can outlive its clients, and one that starts again is to find the voices that were added meanwhile.
    if (m_voices.HaveChanged())
        m_engine.SetNarrators(m_voices.FindNarrators());
    StartWorker([&, serverId = Zorlin::Process::GetCurrentId()] {
        m_listener.reset();
        m_lock.Close();
        Session(std::move(connection), m_engine, serverId).Run();
    });
}

}
