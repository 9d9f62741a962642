#include "Ostrel/Speech/Link/Listener.h"

#include "Ostrel/Speech/Link/Linux/Socket.h"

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

}
