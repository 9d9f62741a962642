/*
 * Declares an HTTP client that is bound to one origin and one timeout when it is built, and whose
 * request() can be given a stream for the body.
 */
#pragma once

#include "ZorlinCore/Net/HttpClient.h"
#include "ZorlinCore/Net/HttpOrigin.h"

namespace httplib {
// A forward declaration is enough for the reference in request(), so files that include this
// header need not include httplib.
struct Request;
}

namespace Zorlin::Client {

/// The client over cpp-httplib and OpenSSL. Each request has a connection of its own.
class HttpClientHttplib final : public HttpClient {
public:
    HttpClientHttplib(StringRef baseUrl, std::chrono::milliseconds timeout);

    using HttpClient::Get;
    std::shared_ptr<HttpResult> Get(StringRef path, const ProgressCallback& progress) override;
    std::shared_ptr<HttpResult> Get(StringRef path, const ProgressCallback& progress, Stream& body) override;
    std::shared_ptr<HttpResult> Post(StringRef path, const FormFields& fields) override;

private:
    std::shared_ptr<HttpResult> request(
        httplib::Request& message, const ProgressCallback& progress, Stream* body = nullptr) const;

    HttpOrigin m_origin;
    std::chrono::milliseconds m_timeout;
};

}
