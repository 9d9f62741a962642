#pragma once

#include "Ostrel/Speech/Link/Protocol.h"
#include "ZorlinCore/Files/FileDescriptor.h"

#include <chrono>
#include <optional>

namespace Ostrel::Kantelo {

/// One end of a socket that carries messages between two programs of the same user.
/// After an exception the two ends are out of step, and the connection is of no further use.
class Connection {
public:
    using Duration = std::chrono::milliseconds;

    /// Takes over a connected socket. Throws IOException when its peer is another user.
    explicit Connection(Zorlin::FileDescriptor socket);

    /// Nothing when no program listens at the path.
    static std::optional<Connection> Open(const Zorlin::Path& path);

    /// These throw IOException when the peer is gone or the time runs out, and InvalidFormatException for a payload
    /// that is too large (more than MaxPayloadBytes, or than `maxBytes` on receiving) or is no JSON object.
    void Send(const Message& message, Duration timeout);
    Message Receive(Duration timeout, std::uint32_t maxBytes = MaxPayloadBytes);

    /// Waits without a limit until a message begins. False when the peer hangs up instead.
    bool WaitForMessage();

    bool HasHungUp() const;

    /// Makes another thread's Send or Receive fail now.
    void Interrupt();

private:
    Zorlin::FileDescriptor m_socket;
};

}
