#include "Ostrel/Speech/Link/Listener.h"

#include "Ostrel/Speech/Link/Linux/Socket.h"
#include "ZorlinCore/Diagnostics/Logger.h"

#include <poll.h>
#include <unistd.h>

#include <system_error>
#include <thread>

namespace Ostrel::Kantelo {

namespace {

// How often a shortage is waited out while clients may be queued, and for how long each time.
constexpr int MaxShortages = 10;
constexpr std::chrono::milliseconds ShortageWait(10);

// The socket does not block, so an empty queue says so at once; a socket that is shut with nothing queued may also
// answer that it no longer listens. A signal, or a client that gave up, leaves the rest queued. A shortage of
// descriptors or memory leaves the client queued, and may pass; one that lasts ends the queue.
bool ShouldAcceptAgain(int error, int& shortages)
{
    switch (error) {
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case EINVAL:
        return false;
    case EINTR:
    case ECONNABORTED:
    case EPROTO:
        return true;
    default:
        if (++shortages > MaxShortages) {
            // Without a descriptor to spare, the system cannot tell either whether anybody still waits.
            ZORLIN_ERROR(Zorlin::String::Format(
                "could not take whoever may still wait: {}", std::generic_category().message(error)));
            return false;
        }
        std::this_thread::sleep_for(ShortageWait);
        return true;
    }
}

}

Listener::Listener(const Zorlin::Path& path)
    : m_socket(CreateSocket())
{
    const sockaddr_un address = MakeAddress(path);
    unlink(path.c_str());
    if (bind(m_socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || listen(m_socket.Get(), SOMAXCONN) != 0)
        Zorlin::ThrowIOException(errno);
}

std::optional<Connection> Listener::Accept(Connection::Duration timeout)
{
    pollfd request{.fd = m_socket.Get(), .events = POLLIN};
    if (poll(&request, 1, static_cast<int>(timeout.count())) <= 0)
        return std::nullopt;
    Zorlin::FileDescriptor socket(accept4(m_socket.Get(), nullptr, nullptr, SocketFlags));
    if (!socket)
        return std::nullopt;
    return Connection(std::move(socket));
}

// Connecting is refused once the socket is shut for reading, while what it had queued can still be accepted. A socket
// that was merely closed would reset those.
Zorlin::List<Connection> Listener::StopListening()
{
    Zorlin::List<Connection> waiting;
    if (shutdown(m_socket.Get(), SHUT_RD) != 0)
        Zorlin::ThrowIOException(errno);
    // Whoever is still queued when this returns is reset with the socket, so it goes on until the queue is empty or
    // a shortage lasts.
    int shortages = 0;
    while (true) {
        Zorlin::FileDescriptor socket(accept4(m_socket.Get(), nullptr, nullptr, SocketFlags));
        if (!socket) {
            const int error = errno;
            if (!ShouldAcceptAgain(error, shortages))
                break;
            continue;
        }
        shortages = 0;
        try {
            waiting.Add(Connection(std::move(socket)));
        } catch (const Zorlin::IOException& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
        }
    }
    return waiting;
}

}
