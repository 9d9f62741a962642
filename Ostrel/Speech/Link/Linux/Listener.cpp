#include "Ostrel/Speech/Link/Listener.h"

#include "Ostrel/Speech/Link/Linux/Socket.h"
#include "ZorlinCore/Diagnostics/Logger.h"

#include <poll.h>
#include <unistd.h>

namespace Ostrel::Kantelo {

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
    // The socket does not block, so this ends with the queue.
    while (Zorlin::FileDescriptor socket{TEMP_FAILURE_RETRY(accept4(m_socket.Get(), nullptr, nullptr, SocketFlags))}) {
        try {
            waiting.Add(Connection(std::move(socket)));
        } catch (const Zorlin::IOException& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
        }
    }
    return waiting;
}

}
