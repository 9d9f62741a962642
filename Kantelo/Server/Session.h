#pragma once

#include "Kantelo/Server/Engine.h"
#include "Ostrel/Speech/Link/Connection.h"

namespace Kantelo {

/// Serves one client's control connection, in a process of its own. Each stream gets a further process.
class Session {
public:
    Session(Ostrel::Kantelo::Connection connection, Engine& engine, int serverId);

    /// Returns when the client has gone and its streams have ended.
    void Run();

private:
    void serveRequests();
    Ostrel::Kantelo::Message answer(const Ostrel::Kantelo::Message& request);
    Engine::Value startStream(const Engine::Value& request);

    std::optional<Ostrel::Kantelo::Connection> m_connection;
    Engine& m_engine;
    int m_serverId;
    int m_streamCount = 0;
};

}
