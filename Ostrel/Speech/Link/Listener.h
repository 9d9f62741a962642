#pragma once

#include "Ostrel/Speech/Link/Connection.h"
#include "ZorlinCore/List.h"

namespace Ostrel::Kantelo {

/// A socket that waits for connections. Its file outlives the object, so that a forked process can carry on with it.
class Listener {
public:
    /// Replaces whatever is at the path. Throws IOException.
    explicit Listener(const Zorlin::Path& path);

    /// Nothing when the time runs out or a signal arrives. Throws IOException when the caller is another user.
    std::optional<Connection> Accept(Connection::Duration timeout);

    /// Refuses connections from now on, so that whoever comes later knows at once that nobody listens, and returns
    /// those that came before and were not yet accepted. Nothing can be accepted after this.
    Zorlin::List<Connection> StopListening();

private:
    Zorlin::FileDescriptor m_socket;
};

}
