#include "ZorlinCore/Net/Linux/HttpClientHttplib.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"

#include <cerrno>
#include <csignal>
#include <httplib.h>

namespace Zorlin::Client {

namespace {

/// Keeps a write to a connection that the host has closed from ending the process.
class BrokenPipeGuard {
public:
    BrokenPipeGuard()
    {
        sigemptyset(&m_signals);
        sigaddset(&m_signals, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_signals, &m_previousMask);
    }

    ~BrokenPipeGuard()
    {
        const timespec noWait{};
        while (sigtimedwait(&m_signals, nullptr, &noWait) > 0) { }
        pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
    }

private:
    sigset_t m_signals{};
    sigset_t m_previousMask{};
};

/// One request and its answer. It knows at every moment which error a failure would be.
class Exchange {
public:
    /// Without a stream, the body is kept in memory.
    Exchange(const HttpClient::ProgressCallback& progress, Stream* body)
        : m_progress(progress)
        , m_bodyStream(body)
    {
    }

    void Connect(const HttpOrigin& origin, std::chrono::milliseconds timeout)
    {
        m_error = HttpError::Connection;
        if (origin.IsSecure())
            m_client = std::make_unique<httplib::SSLClient>(origin.host, origin.port);
        else
            m_client = std::make_unique<httplib::ClientImpl>(origin.host, origin.port);
        if (!m_client->is_valid())
            ZORLIN_THROW(UnknownException("InternetConnect failed"));

        m_client->enable_server_certificate_verification(true);
        m_client->set_follow_location(false);
        m_client->set_url_encode(false);
        m_client->set_decompress(false);
        m_client->set_connection_timeout(timeout);
        m_client->set_read_timeout(timeout);
        m_client->set_write_timeout(timeout);
        if (const auto proxy = origin.FindProxy())
            m_client->set_proxy(proxy->host, proxy->port);
    }

    void Send(httplib::Request& message)
    {
        message.response_handler = [this](const httplib::Response&) { return m_hasHeaders = true; };
        message.content_receiver = [this](const char* data, std::size_t size, std::uint64_t, std::uint64_t) {
            return receive(data, size) && reportProgress();
        };

        m_error = HttpError::Unknown;
        auto error = httplib::Error::Success;
        const bool isComplete = m_client->send(message, m_response, error);
        if (m_error == HttpError::Canceled)
            return;
        if (!isComplete)
            fail(error);
        if (reportProgress())
            m_error = HttpError::Success;
    }

    /// The failure to write the body to its stream, which ended the request.
    void RethrowWriteFailure() const
    {
        if (m_writeFailure)
            std::rethrow_exception(m_writeFailure);
    }

    std::shared_ptr<HttpResult> TakeResult()
    {
        if (m_error != HttpError::Success && m_error != HttpError::Canceled)
            m_body.clear();
        return std::make_shared<HttpResult>(m_response.status, m_error, std::move(m_body), m_errorText);
    }

private:
    bool receive(const char* data, std::size_t size)
    {
        m_received += size;
        if (!m_bodyStream) {
            m_body.append(data, size);
            return true;
        }
        try {
            if (m_bodyStream->Write(data, size) != size)
                ZORLIN_THROW(IOException("the stream took only part of the body", ENOSPC));
            return true;
        } catch (...) {
            m_writeFailure = std::current_exception();
            return false;
        }
    }

    bool reportProgress()
    {
        const auto total = m_response.get_header_value<std::uint64_t>("Content-Length");
        if (!m_progress || m_progress(m_received, total))
            return true;
        m_error = HttpError::Canceled;
        return false;
    }

    /// The library's own codes are finer, but callers only tell an undelivered request from a broken body.
    [[noreturn]] void fail(httplib::Error error)
    {
        m_errorText = httplib::to_string(error);
        m_error = m_hasHeaders ? HttpError::Read : HttpError::Write;
        if (m_hasHeaders)
            ZORLIN_THROW(UnknownException("InternetReadFile failed"));
        ZORLIN_THROW(UnknownException("HttpSendRequest failed"));
    }

    const HttpClient::ProgressCallback& m_progress;
    Stream* m_bodyStream;
    std::exception_ptr m_writeFailure;
    std::uint64_t m_received = 0;
    std::unique_ptr<httplib::ClientImpl> m_client;
    httplib::Response m_response;
    bool m_hasHeaders = false;
    String m_body;
    HttpError m_error = HttpError::Unknown;
    String m_errorText;
};

HttpOrigin parseBaseUrl(StringRef baseUrl)
{
    const auto origin = HttpOrigin::Parse(baseUrl);
    if (!origin)
        ZORLIN_THROW(InvalidArgumentException("Invalid host url"));
    if (origin->scheme != "http" && !origin->IsSecure())
        ZORLIN_THROW(InvalidArgumentException("Invalid Scheme"));
    return *origin;
}

/// Escapes only what a request line cannot hold, so that a path from outside cannot add headers.
String toRequestTarget(StringRef path)
{
    String target = path.starts_with('/') ? "" : "/";
    for (const char& byte : path) {
        if (byte > ' ' && byte <= '~')
            target += byte;
        else
            target += String::UrlEncode({&byte, 1});
    }
    return target;
}

httplib::Request makeMessage(StringRef verb, StringRef path)
{
    httplib::Request message;
    message.method = verb;
    message.path = toRequestTarget(path);
    message.headers = {{"Accept", "*/*"}, {"User-Agent", ""}};
    return message;
}

}

HttpClientHttplib::HttpClientHttplib(StringRef baseUrl, std::chrono::milliseconds timeout)
    : m_origin(parseBaseUrl(baseUrl))
    , m_timeout(timeout)
{
}

std::shared_ptr<HttpResult> HttpClientHttplib::Get(StringRef path, const ProgressCallback& progress)
{
    auto message = makeMessage("GET", path);
    return request(message, progress);
}

std::shared_ptr<HttpResult> HttpClientHttplib::Get(StringRef path, const ProgressCallback& progress, Stream& body)
{
    auto message = makeMessage("GET", path);
    return request(message, progress, &body);
}

std::shared_ptr<HttpResult> HttpClientHttplib::Post(StringRef path, const FormFields& fields)
{
    List<String> pairs;
    for (const auto& [name, value] : fields)
        pairs.Add(String::UrlEncode(name) + "=" + String::UrlEncode(value));

    auto message = makeMessage("POST", path);
    message.set_header("Content-Type", "application/x-www-form-urlencoded");
    message.body = String::Join(pairs, "&");
    return request(message, nullptr);
}

std::shared_ptr<HttpResult> HttpClientHttplib::request(
    httplib::Request& message, const ProgressCallback& progress, Stream* body) const
{
    const BrokenPipeGuard guard;
    Exchange exchange(progress, body);
    try {
        exchange.Connect(m_origin, m_timeout);
        exchange.Send(message);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    }
    exchange.RethrowWriteFailure();
    return exchange.TakeResult();
}

}

namespace Zorlin {

std::shared_ptr<HttpClient> HttpClient::Create(StringRef baseUrl, std::chrono::milliseconds timeout)
{
    return std::make_shared<Client::HttpClientHttplib>(baseUrl, timeout);
}

}
