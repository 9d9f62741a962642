#pragma once

#include "ZorlinCore/Files/FileDescriptor.h"
#include "ZorlinCore/Text/String.h"

#include <optional>

namespace Testing {

// The driver's end of the GUI test protocol, on a free port of the loopback interface.
class ProtocolServer {
public:
    ProtocolServer();

    int GetPort() const { return m_port; }

    // Takes the next connection in place of the present one. False when none comes in time.
    [[nodiscard]] bool Accept(int limitMs = 30'000);
    void Disconnect() { m_connection.Reset(); }

    void SendBytes(Zorlin::StringRef bytes);
    // The text before the next 0 byte; nothing when the connection has ended or stays silent.
    std::optional<Zorlin::String> Receive();

private:
    Zorlin::FileDescriptor m_listener;
    Zorlin::FileDescriptor m_connection;
    int m_port = 0;
};

}
