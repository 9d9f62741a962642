/*
 * Runs the HTTP client against a real server inside the process and checks status, error and body
 * of each result. The server's routes provoke one behaviour each: echoing, redirecting, staying
 * silent or breaking off in the middle of a body. The parameterized tests run once plain and once
 * with TLS, and the tests after them start their own servers for certificates, proxies and
 * unreachable hosts. Trust and proxy settings travel through environment variables, so these must
 * be set before the request that depends on them.
 */
#include "ZorlinCore/Net/HttpClient.h"
#include "Tests/Support/Basics/ExpectFailure.h"
#include "Tests/Support/Basics/Wait.h"
#include "Tests/Support/Log/LogCapture.h"
#include "Tests/Support/Net/Certificate.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/MemoryStream.h"
#include "ZorlinCore/Net/HttpOrigin.h"
#include "ZorlinCore/Threads/ManualResetEvent.h"

#include <gmock/gmock.h>
#include <httplib.h>

using namespace Zorlin;
using namespace testing;
using namespace std::chrono_literals;

namespace {

// Far more than the 4096 bytes that a canceled request may hold below, so it arrives in many
// pieces.
const String LargeBody(300'000, 'b');

/// A real server on loopback, with TLS when it has a certificate.
class Server {
public:
    explicit Server(const Path& certificate = {})
        : m_scheme(certificate.IsEmpty() ? "http" : "https")
    {
        if (certificate.IsEmpty())
            m_server = std::make_unique<httplib::Server>();
        else
            m_server = std::make_unique<httplib::SSLServer>(certificate.c_str(), certificate.c_str());
        addRoutes();
        // The system picks a free port, so servers don't collide. Binding comes before the thread
        // starts, so the port is known by the time GetUrl is called.
        m_port = m_server->bind_to_any_port("127.0.0.1");
        m_thread = std::jthread([this] { m_server->listen_after_bind(); });
        EXPECT_TRUE(Testing::WaitUntil([this] { return m_server->is_running(); }));
    }

    ~Server()
    {
        // A handler may still be waiting on the silent route. It must be released first, or the
        // server couldn't finish its work and the thread could not be joined.
        m_isEnding.Set();
        m_server->stop();
    }

    // The path is there to show that the client takes just scheme, host and port from its base
    // URL: requests still reach "/echo".
    String GetUrl() const { return String::Format("{}://localhost:{}/ignored", m_scheme, m_port); }

private:
    void addRoutes()
    {
        // Returning false makes httplib drop the connection, so the body ends after four bytes.
        const auto sendPart = [](std::size_t, httplib::DataSink& sink) {
            sink.write("part", 4);
            return false;
        };
        // The target is echoed undecoded, which lets the tests see the exact escaping. A GET has
        // neither content type nor body and so ends in "||".
        const auto echo = [](const httplib::Request& request, httplib::Response& response) {
            response.body = request.target + "|" + request.get_header_value("Content-Type") + "|" + request.body;
        };
        // The pattern also matches a whole URL as target, which is what a proxy is sent.
        m_server->Get(".*/echo", echo).Post("/echo", echo);
        m_server->Get("/large", [](auto&, auto& response) { response.body = LargeBody; });
        m_server->Get("/moved", [](auto&, auto& response) { response.set_redirect("/large", 301); });
        m_server->Get("/silent", [this](auto&, auto&) { m_isEnding.Wait(); });
        // The response promises 100 bytes and delivers 4.
        m_server->Get("/cut", [=](auto&, auto& response) {
            response.set_content_provider(
                100, "text/plain", [=](auto offset, auto, auto& sink) { return sendPart(offset, sink); });
        });
        m_server->Get("/cut-chunks",
            [=](auto&, auto& response) { response.set_chunked_content_provider("text/plain", sendPart); });
        m_server->Get("/chunks", [=](auto&, auto& response) {
            response.set_chunked_content_provider("text/plain", [=](auto offset, auto& sink) {
                // The false that this returns is ignored here. Calling done() ends the body
                // properly after the same four bytes.
                sendPart(offset, sink);
                sink.done();
                return true;
            });
        });
    }

    String m_scheme;
    int m_port = 0;
    ManualResetEvent m_isEnding;
    std::unique_ptr<httplib::Server> m_server;
    // Declared last and so destroyed first: it joins while the server and the event that it uses
    // still exist.
    std::jthread m_thread;
};

class HttpClientTest : public TestWithParam<bool> {
protected:
    Path makeTrustedCertificate()
    {
        Path file = Testing::WriteCertificate(folder / "server.pem", "localhost", 3600);
        // The certificate vouches for itself, so OpenSSL accepts it once this file is the list of
        // trusted ones.
        setenv("SSL_CERT_FILE", file.c_str(), true);
        return file;
    }

    // The order of these members matters: the certificate needs the folder, and the client needs
    // the port of the running server.
    Testing::TemporaryFolder folder;
    Testing::LogCapture log;
    Server server{GetParam() ? makeTrustedCertificate() : Path()};
    std::shared_ptr<HttpClient> client = HttpClient::Create(server.GetUrl());
};

auto outcome(const std::shared_ptr<HttpResult>& result)
{
    return std::tuple(result->StatusCode(), result->Error(), result->Body());
}

}

INSTANTIATE_TEST_SUITE_P(, HttpClientTest, Bool(), [](const auto& info) { return info.param ? "Tls" : "Plain"; });

TEST_P(HttpClientTest, SendsPathsAndFormsAndReturnsAnyStatus)
{
    // Existing escapes, plus signs and commas pass unchanged. In the next request a space and a
    // line break are escaped, so that a path can't begin a new header line.
    EXPECT_EQ(client->Get("/echo?a=%41+b,c")->Body(), "/echo?a=%41+b,c||");
    EXPECT_EQ(client->Get("/echo?a b\r\nX:1")->Body(), "/echo?a%20b%0D%0AX:1||");
    // The fields go out in the order of their keys, not in the order given.
    EXPECT_EQ(client->Post("/echo", {{"b", "x y"}, {"a", "1&2"}})->Body(),
        "/echo|application/x-www-form-urlencoded|a=1%262&b=x%20y");
    // A redirect is handed to the caller instead of being followed. Like a 404, it is a status and
    // not an error.
    EXPECT_EQ(outcome(client->Get("/moved")), std::tuple(301, HttpError::Success, ""));
    EXPECT_EQ(client->Get("/missing")->StatusCode(), 404);
    EXPECT_EQ(client->Get("/missing")->ErrorMessage(), "Success");
}

TEST_P(HttpClientTest, ReportsProgressAndCanBeCanceled)
{
    List<std::pair<std::uint64_t, std::uint64_t>> calls;
    const auto record = [&](std::uint64_t received, std::uint64_t total) {
        calls.Add({received, total});
        return true;
    };
    EXPECT_EQ(client->Get("/chunks", record)->Body(), "part");
    // Chunks announce no length, so the total is 0. The second call with the same count comes at
    // the end of the body.
    EXPECT_THAT(calls, ElementsAre(Pair(4, 0), Pair(4, 0)));
    // Compared inside EXPECT_TRUE so that a failure doesn't print 300,000 characters.
    EXPECT_TRUE(client->Get("/large", record)->Body() == LargeBody);
    EXPECT_THAT(calls.back(), Pair(LargeBody.size(), LargeBody.size()));

    const auto canceled = client->Get("/large", [](auto, auto) { return false; });
    EXPECT_EQ(canceled->Error(), HttpError::Canceled);
    EXPECT_EQ(canceled->ErrorMessage(), "Canceled");
    // What came before the first progress call is kept.
    EXPECT_THAT(canceled->Body().size(), AllOf(Gt(0U), Le(4096U)));
    EXPECT_THAT(log.GetLines(), IsEmpty());
}

// A download of any size then costs no memory.
TEST_P(HttpClientTest, ABodyCanGoStraightIntoAStream)
{
    MemoryStream body;
    std::uint64_t received = 0;
    // The comma operator stores the count and then returns true to go on.
    const auto count = [&](std::uint64_t bytes, std::uint64_t) { return received = bytes, true; };
    // The bytes went to the stream, so the result's own body stays empty.
    EXPECT_EQ(outcome(client->Get("/large", count, body)), std::tuple(200, HttpError::Success, ""));
    EXPECT_TRUE(body.GetView() == LargeBody);
    EXPECT_EQ(received, LargeBody.size());

    std::array<char, 10> block{};
    // This stream can't grow past its ten bytes, and a write that is cut short must not pass
    // unnoticed.
    MemoryStream full(block.data(), block.size());
    EXPECT_FAILURE(client->Get("/large", nullptr, full), IOException, "the stream took only part of the body");
}

TEST_P(HttpClientTest, ACutBodyIsAnError)
{
    // The status had already arrived and is kept, but the four bytes that were read are not
    // returned.
    EXPECT_EQ(outcome(client->Get("/cut")), std::tuple(200, HttpError::Read, ""));
    EXPECT_THAT(log.GetLines(),
        ElementsAre(StartsWith("Throw UnknownException(\"InternetReadFile failed\")"), HasSubstr("failed:request[")));
    EXPECT_EQ(outcome(client->Get("/cut-chunks")), std::tuple(200, HttpError::Read, ""));
}

TEST_P(HttpClientTest, ASilentHostTimesOut)
{
    // Status -1 means that no response arrived. Waiting in vain for one is reported as Write, Read
    // being for a body that breaks off.
    EXPECT_EQ(
        outcome(HttpClient::Create(server.GetUrl(), 200ms)->Get("/silent")), std::tuple(-1, HttpError::Write, ""));
}

TEST(HttpClient, RefusesBadCertificates)
{
    const Testing::TemporaryFolder folder;
    const auto get = [&](const char* host, long secondsLeft, bool isTrusted) {
        const Path file = Testing::WriteCertificate(folder / "server.pem", host, secondsLeft);
        // An empty list of trusted certificates makes the same valid certificate fail. The other
        // cases change its lifetime and its host name, while the URL stays at localhost.
        setenv("SSL_CERT_FILE", isTrusted ? file.c_str() : "/dev/null", true);
        const Server server(file);
        return HttpClient::Create(server.GetUrl())->Get("/echo")->Error();
    };
    EXPECT_EQ(get("localhost", 3600, true), HttpError::Success);
    EXPECT_EQ(get("localhost", 3600, false), HttpError::Write);
    EXPECT_EQ(get("localhost", -3600, true), HttpError::Write);
    EXPECT_EQ(get("other.invalid", 3600, true), HttpError::Write);
}

TEST(HttpClient, AnUnreachableHostIsAFailedSend)
{
    // The temporary server is gone at the end of this statement, which leaves a port where nobody
    // listens.
    const String urlOfStoppedServer = Server().GetUrl();
    const auto result = HttpClient::Create(urlOfStoppedServer)->Get("/");
    EXPECT_EQ(outcome(result), std::tuple(-1, HttpError::Write, ""));
    EXPECT_NE(result->ErrorMessage(), "Write");
}

TEST(HttpClient, UsesTheProxyOfTheEnvironment)
{
    const Server proxy;
    setenv("http_proxy", proxy.GetUrl().c_str(), true);
    setenv("no_proxy", "other, .inside.invalid", true);
    // A proxy gets the whole URL as target, with the port written out even though 80 is the
    // default.
    EXPECT_EQ(HttpClient::Create("http://host.invalid")->Get("/echo")->Body(), "http://host.invalid:80/echo||");
    // The entry with a leading dot covers every host below that domain. The loopback address in
    // the next line goes direct without being listed.
    EXPECT_EQ(HttpOrigin::Parse("http://a.inside.invalid")->FindProxy(), std::nullopt);
    EXPECT_EQ(HttpOrigin::Parse("http://127.0.0.1")->FindProxy(), std::nullopt);
}

TEST(HttpClient, ChecksTheBaseUrl)
{
    // Scheme and host become lower case, the user part is dropped, and the ":1" belongs to the
    // path, so the port is the default for https.
    EXPECT_EQ(HttpOrigin::Parse("HTTPS://user:x@Host/a:1"), (HttpOrigin{"https", "host", 443}));
    EXPECT_EQ(HttpOrigin::Parse("http://[::1]:8080?q"), (HttpOrigin{"http", "::1", 8080}));
    EXPECT_EQ(HttpOrigin::Parse("http://[::1]"), (HttpOrigin{"http", "::1", 80}));
    // 99999 exceeds the largest port, 65535. A scheme that is well formed but not supported gets
    // its own message below.
    for (const char* url : {"", "host/path", "http://", "http://host:99999", "http://host:x", "http://a b"})
        EXPECT_FAILURE(HttpClient::Create(url), InvalidArgumentException, "Invalid host url") << url;
    EXPECT_FAILURE(HttpClient::Create("ftp://host"), InvalidArgumentException, "Invalid Scheme");
}
