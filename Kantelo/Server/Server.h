#pragma once

#include "Kantelo/Server/Engine.h"
#include "Kantelo/System/InstanceLock.h"
#include "Ostrel/Speech/Link/Listener.h"

#include <functional>

namespace Kantelo {

/// Listens at the control socket. It reads no request itself, so no request can bring it down.
class Server {
public:
    /// Clients can connect from now on. The lock must be held. `onLeaving` is called each time the program has decided
    /// to leave, before it lets go of anything: a client may connect just then.
    Server(Engine& engine, VoiceFolders& voices, InstanceLock lock, std::function<void()> onLeaving = {});

    /// Returns when the program is asked to end, or when no client could find it any more, as after a logout.
    /// One that was started `onDemand` also returns soon after its last client has gone, unless it is asked to stay.
    /// It also returns when a client asks it to leave while no other is connected.
    void Run(bool onDemand);

private:
    enum class Departure { Stays, LeavesNow, LeavesAfterLateComers };

    void acceptClient();
    bool isDeserted();
    /// Whether the program leaves for the request of that process.
    bool answerLeaveRequest(int askerId);
    /// Stops listening, and serves any that came meanwhile.
    Departure welcomeLateComers();
    /// Whether the program leaves now. Late comers that it serves without listening again are waited for.
    bool depart(Departure departure);
    /// Whether the socket could be taken up again.
    bool listenAgain();
    /// Lets go of the socket and the lock, so that the next program can start.
    void makeWay();
    void startSession(Ostrel::Kantelo::Connection connection);

    Engine& m_engine;
    VoiceFolders& m_voices;
    InstanceLock m_lock;
    Zorlin::Path m_socketPath;
    std::optional<Ostrel::Kantelo::Listener> m_listener;
    std::chrono::steady_clock::time_point m_wantedUntil;
    std::function<void()> m_onLeaving;
};

}
