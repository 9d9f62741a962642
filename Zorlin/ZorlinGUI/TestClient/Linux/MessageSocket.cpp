#include "ZorlinGUI/TestClient/MessageSocket.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <cerrno>

namespace Zorlin::GuiTester {

namespace {

constexpr std::size_t MaxMessageSize = 65535;
constexpr std::size_t ReadSize = 4096;
constexpr timeval ReceiveTimeout{.tv_sec = 0, .tv_usec = 50'000};

sockaddr_in resolve(const String& host, int port)
{
    const addrinfo hints{.ai_family = AF_INET, .ai_socktype = SOCK_STREAM};
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0)
        ZORLIN_THROW(InvalidOperationException(String::Format("gethostbyname failed: {}", host)));
    sockaddr_in address = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    freeaddrinfo(found);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return address;
}

}

MessageSocket::MessageSocket(const String& host, int port)
    : m_socket(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    if (!m_socket)
        ZORLIN_THROW(InvalidOperationException(String::Format("socket failed: {}", errno)));
    if (setsockopt(m_socket.Get(), SOL_SOCKET, SO_RCVTIMEO, &ReceiveTimeout, sizeof ReceiveTimeout) != 0)
        ZORLIN_THROW(InvalidOperationException(String::Format("setsockopt SO_RCVTIMEO failed: {}", errno)));
    const sockaddr_in address = resolve(host, port);
    if (connect(m_socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        ZORLIN_THROW(InvalidOperationException(String::Format("connect failed: {}", errno)));
}

std::optional<String> MessageSocket::Receive()
{
    std::array<char, ReadSize> buffer;
    const ssize_t count = recv(m_socket.Get(), buffer.data(), buffer.size(), 0);
    if (count < 0 && (errno == EAGAIN || errno == EINTR))
        return std::nullopt;
    if (count <= 0)
        ZORLIN_THROW(InvalidOperationException("connection closed"));
    m_received.append(buffer.data(), count);
    if (m_received.size() > MaxMessageSize)
        ZORLIN_THROW(InvalidOperationException("receive buffer overflow"));

    const std::size_t end = m_received.rfind('\0');
    if (end == String::npos || end == 0)
        return std::nullopt;
    return std::exchange(m_received, {}).substr(0, end);
}

void MessageSocket::Send(const String& message)
{
    const auto size = static_cast<ssize_t>(message.size() + 1);
    if (send(m_socket.Get(), message.c_str(), size, MSG_NOSIGNAL) != size)
        ZORLIN_THROW(InvalidOperationException("failed to send a rpc response"));
}

}
