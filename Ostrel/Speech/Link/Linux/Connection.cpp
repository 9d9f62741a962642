/*
 * Moves messages over a Unix stream socket that does not block, each as a fixed header followed by
 * its JSON text. Send and Receive set one deadline for both parts and pass them to TransferAll,
 * which tries the system call first and polls only when the socket is not ready. A receiver checks
 * the announced length before it takes memory for the payload, and parses the text once it is
 * whole. Nothing in the stream marks where a message begins, so a transfer that stops midway
 * cannot be resumed.
 */
#include "Ostrel/Speech/Link/Connection.h"

#include "Ostrel/Speech/Link/Linux/Socket.h"

#include <poll.h>
#include <unistd.h>

namespace Ostrel::Kantelo {

namespace {

using Clock = std::chrono::steady_clock;

/// What a payload's buffer holds at first, in bytes; it doubles from there as the payload comes.
constexpr std::size_t FirstPayloadChunkBytes = 64 << 10;

struct Header {
    // From the sender's steady clock, which has no fixed relation to the time of day. Receive does
    // not use it.
    std::uint64_t milliseconds;
    Command command;
    Status status;
    std::uint32_t payloadBytes;
    std::uint32_t reserved;
};
// 8 + 4 * 4 bytes, so no padding lies between the fields or after them.
static_assert(sizeof(Header) == 24);

std::uint64_t GetTimeStamp()
{
    return static_cast<std::uint64_t>(Clock::now().time_since_epoch() / std::chrono::milliseconds(1));
}

void CheckPayloadSize(std::size_t bytes, std::uint32_t maxBytes = MaxPayloadBytes)
{
    // A caller can lower the protocol's limit but not raise it.
    if (bytes > std::min(maxBytes, MaxPayloadBytes))
        ZORLIN_THROW(Zorlin::InvalidFormatException("message is too large"));
}

/// Repeats `transfer`, a send or a recv, until all the bytes have passed.
template <typename Byte, typename Transfer>
void TransferAll(int socket, short event, std::span<Byte> bytes, Clock::time_point deadline, Transfer transfer)
{
    while (!bytes.empty()) {
        // Without MSG_NOSIGNAL, sending to a peer that has closed would raise SIGPIPE, which by
        // default ends the process.
        const ssize_t count = transfer(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (count > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(count));
            continue;
        }
        // The span is not empty here, so a count of 0 from recv means that the peer has closed its
        // end. StreamResult tells a lost connection from a timeout by this ECONNRESET.
        if (count == 0 || (errno != EAGAIN && errno != EINTR))
            ZORLIN_THROW(Zorlin::IOException("the speech connection was closed", ECONNRESET));

        // Rounded up: with 0.4 ms left, poll waits 1 ms, where 0 would make the loop spin until
        // the deadline.
        const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (remaining.count() <= 0)
            ZORLIN_THROW(Zorlin::IOException("the speech connection timed out", ETIMEDOUT));
        pollfd request{.fd = socket, .events = event};
        // The result is not needed. After a timeout, a signal or a hang-up, the next transfer and
        // the clock decide.
        poll(&request, 1, static_cast<int>(remaining.count()));
    }
}

// The length is only the peer's word, so memory is taken as the bytes come: a payload that is announced and not sent
// costs nothing, and one that is sent costs at most twice what has come of it.
std::string ReceivePayload(int socket, std::size_t length, Clock::time_point deadline)
{
    std::string payload;
    while (payload.size() < length) {
        const std::size_t received = payload.size();
        // For 200 KiB the buffer grows to 64, 128 and then 200 KiB, each time only when it has
        // been filled.
        payload.resize(std::min(length, std::max(FirstPayloadChunkBytes, 2 * received)));
        TransferAll(socket, POLLIN, std::span(payload).subspan(received), deadline, recv);
    }
    return payload;
}

}

Connection::Connection(Zorlin::FileDescriptor socket)
    : m_socket(std::move(socket))
{
    ucred peer{};
    socklen_t size = sizeof peer;
    // The kernel supplies the peer's user, not the peer itself. A query that fails is treated like
    // a foreign user.
    if (getsockopt(m_socket.Get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != geteuid())
        ZORLIN_THROW(Zorlin::IOException("the peer is another user", EACCES));
}

std::optional<Connection> Connection::Open(const Zorlin::Path& path)
{
    const sockaddr_un address = MakeAddress(path);
    Zorlin::FileDescriptor socket = CreateSocket();
    if (connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return std::nullopt;
    return Connection(std::move(socket));
}

void Connection::Send(const Message& message, Duration timeout)
{
    const Zorlin::String payload = message.payload.ToJsonString();
    // Comes before the cast to 32 bits, which therefore cannot cut the length, and before the
    // first byte is sent.
    CheckPayloadSize(payload.size());
    const Header header{GetTimeStamp(), message.command, message.status, static_cast<std::uint32_t>(payload.size()), 0};

    // If the header takes 1 s of a 5 s timeout, 4 s are left for the payload.
    const auto deadline = Clock::now() + timeout;
    TransferAll(m_socket.Get(), POLLOUT, std::as_bytes(std::span(&header, 1)), deadline, send);
    TransferAll(m_socket.Get(), POLLOUT, std::span(payload.std_str()), deadline, send);
}

Message Connection::Receive(Duration timeout, std::uint32_t maxBytes)
{
    const auto deadline = Clock::now() + timeout;
    Header header{};
    TransferAll(m_socket.Get(), POLLIN, std::as_writable_bytes(std::span(&header, 1)), deadline, recv);
    CheckPayloadSize(header.payloadBytes, maxBytes);
    const std::string payload = ReceivePayload(m_socket.Get(), header.payloadBytes, deadline);

    Message message{header.command, header.status, Zorlin::Property::Value::ParseJson(payload)};
    if (!message.payload.IsObject())
        ZORLIN_THROW(Zorlin::InvalidFormatException("payload is not an object"));
    return message;
}

bool Connection::WaitForMessage()
{
    pollfd request{.fd = m_socket.Get(), .events = POLLIN};
    TEMP_FAILURE_RETRY(poll(&request, 1, -1));
    char first = 0;
    // Peeking leaves the byte in the socket, so that the next Receive still finds a whole header.
    return recv(m_socket.Get(), &first, 1, MSG_PEEK) == 1;
}

bool Connection::HasHungUp() const
{
    // POLLRDHUP has to be asked for, while POLLHUP and POLLERR are reported anyway. The zero
    // timeout makes this a mere look.
    pollfd request{.fd = m_socket.Get(), .events = POLLRDHUP};
    return poll(&request, 1, 0) > 0;
}

void Connection::Interrupt()
{
    // Unlike closing, this wakes a thread that polls the socket and keeps the descriptor's number
    // from being reused under it. That thread then fails with ECONNRESET, as if the peer had hung
    // up.
    shutdown(m_socket.Get(), SHUT_RDWR);
}

}
