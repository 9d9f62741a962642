/*
 * Serves the strings in `files` over HTTPS from a thread of its own, on a port that the system
 * picks. The constructor returns once the server runs, so a test can connect at once.
 */
#pragma once

#include "Tests/Support/Basics/TemporaryFolder.h"
#include "Tests/Support/Basics/Wait.h"
#include "Tests/Support/Net/Certificate.h"

#include <httplib.h>

namespace Testing {

// A real HTTPS server on loopback, which this process and its children trust.
class FileServer {
public:
    FileServer()
    {
        // OpenSSL takes its trusted certificates from this variable, and child processes inherit
        // it.
        setenv("SSL_CERT_FILE", m_certificate.c_str(), true);
        m_server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            onRequest(request.target);
            response.status = files.contains(request.target) ? 200 : 404;
            if (response.status == 200)
                response.body = files[request.target];
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::jthread([this] { m_server.listen_after_bind(); });
        EXPECT_TRUE(WaitUntil([this] { return m_server.is_running(); }));
    }

    // This ends the listening, so that the thread, declared last and thus destroyed first, can be
    // joined while the server still exists.
    ~FileServer() { m_server.stop(); }

    Zorlin::String GetOrigin() const { return Zorlin::String::Format("https://localhost:{}", m_port); }

    // By their paths, with any query.
    std::map<std::string, std::string> files;
    // Runs on a server thread before `files` is looked up.
    std::function<void(const std::string&)> onRequest = [](const auto&) {};

private:
    const TemporaryFolder m_folder;
    const Zorlin::Path m_certificate = WriteCertificate(m_folder / "server.pem", "localhost", 3600);
    httplib::SSLServer m_server{m_certificate.c_str(), m_certificate.c_str()};
    int m_port = 0;
    std::jthread m_thread;
};

}
