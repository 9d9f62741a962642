#pragma once

#include "ZorlinCore/Files/FileDescriptor.h"
#include "ZorlinCore/Text/String.h"

#include <optional>

namespace Zorlin::GuiTester {

/// The TCP connection to the test driver, over which go texts that each end in a 0 byte. Every failure, and the peer
/// closing the connection, throws InvalidOperationException.
class MessageSocket {
public:
    MessageSocket(const String& host, int port);

    /// Waits briefly for more bytes. Nothing while the message is not complete.
    std::optional<String> Receive();
    void Send(const String& message);

private:
    FileDescriptor m_socket;
    String m_received;
};

}
