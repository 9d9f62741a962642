/*
 * Acts as the server end of a TCP connection on the loopback interface, sending raw bytes and
 * reading messages that end in a zero byte. Accept must succeed before SendBytes or Receive can
 * work, since both use the connection that it stores.
 */
#include "Tests/Support/Gui/ProtocolServer.h"

#include "ZorlinCore/Diagnostics/SystemError.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace Testing {

using namespace Zorlin;

namespace {

constexpr int ReplyLimitMs = 30'000;

bool becomesReadable(const FileDescriptor& descriptor, int limitMs)
{
    pollfd request{descriptor.Get(), POLLIN};
    // False after a time-out or an error. A closed peer counts as readable, and recv then returns
    // 0.
    return descriptor && poll(&request, 1, limitMs) > 0;
}

}

ProtocolServer::ProtocolServer()
    : m_listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    // The port is left at zero, so the system picks a free one, which getsockname reads back.
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    socklen_t size = sizeof address;
    if (bind(m_listener.Get(), generic, size) != 0 || listen(m_listener.Get(), 1) != 0
        || getsockname(m_listener.Get(), generic, &size) != 0)
        ThrowIOException(errno);
    m_port = ntohs(address.sin_port);
}

bool ProtocolServer::Accept(int limitMs)
{
    if (!becomesReadable(m_listener, limitMs))
        return false;
    m_connection.Reset(accept4(m_listener.Get(), nullptr, nullptr, SOCK_CLOEXEC));
    return m_connection.IsOpen();
}

void ProtocolServer::SendBytes(StringRef bytes)
{
    // A connection that has ended shows at the next Receive.
    send(m_connection.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

std::optional<String> ProtocolServer::Receive()
{
    String message;
    // Pieces "ab" and "c\0" are joined and returned as "abc". The time limit applies to each
    // piece, and an ended connection drops what has come so far.
    while (!message.ends_with('\0')) {
        char buffer[4096];
        const ssize_t count
            = becomesReadable(m_connection, ReplyLimitMs) ? recv(m_connection.Get(), buffer, sizeof buffer, 0) : 0;
        if (count <= 0)
            return std::nullopt;
        message.append(buffer, count);
    }
    message.pop_back();
    return message;
}

}
