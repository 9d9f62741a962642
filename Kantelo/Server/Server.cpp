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
/// How long the last client has to take the answer that the program leaves, after which it is cut off.
constexpr std::chrono::seconds WaitForLastAnswer(2);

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
    CatchLeaveRequests();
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
        if (const int asker = TakeLeaveRequest(); asker != 0 && answerLeaveRequest(asker))
            break;
        if (onDemand && isDeserted() && depart(welcomeLateComers()))
            break;
    }
    makeWay();
}

// A client that is ending asks through its worker. Here the workers are counted and the clients accepted, one at a
// time, so no client can connect unseen between the two: it is a worker, or it is a late comer. Each worker stays
// until its client has hung up and its voices have been sent.
bool Server::answerLeaveRequest(int askerId)
{
    if (!IsOwnWorker(askerId))
        return false;
    const Departure departure
        = CountWorkers(Zorlin::Process::GetCurrentId()) > 1 ? Departure::Stays : welcomeLateComers();
    AnswerLeaveRequest(askerId, departure == Departure::LeavesNow);
    if (departure == Departure::LeavesNow) {
        makeWay();
        const auto deadline = std::chrono::steady_clock::now() + WaitForLastAnswer;
        while (HasWorkers() && !IsEndRequested() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(WaitForSessionsInterval);
    }
    return depart(departure);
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
Server::Departure Server::welcomeLateComers()
{
    if (m_onLeaving)
        m_onLeaving();
    Zorlin::List<Ostrel::Kantelo::Connection> lateComers;
    try {
        lateComers = m_listener->StopListening();
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return Departure::LeavesNow;
    }
    if (lateComers.empty())
        return Departure::LeavesNow;
    const bool listensAgain = listenAgain();
    for (Ostrel::Kantelo::Connection& connection : lateComers) {
        try {
            startSession(std::move(connection));
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
        }
    }
    return listensAgain ? Departure::Stays : Departure::LeavesAfterLateComers;
}

bool Server::depart(Departure departure)
{
    // They connected to this program, so it stays for them, while the next program can start for those who come
    // after. Each session ends when its client hangs up.
    if (departure == Departure::LeavesAfterLateComers) {
        makeWay();
        while (HasWorkers() && !IsEndRequested())
            std::this_thread::sleep_for(WaitForSessionsInterval);
    }
    return departure != Departure::Stays;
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
    if (m_voices.HaveChanged()) {
        m_engine.SetNarrators(m_voices.FindNarrators());
        m_engine.SetLeftOutVoices(m_voices.GetLeftOut());
    }
    StartWorker([&, serverId = Zorlin::Process::GetCurrentId()] {
        m_listener.reset();
        m_lock.Close();
        Session(std::move(connection), m_engine, serverId).Run();
    });
}

}
