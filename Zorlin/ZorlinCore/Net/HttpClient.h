#pragma once

#include "ZorlinCore/Files/Stream.h"
#include "ZorlinCore/Net/HttpResult.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>

namespace Zorlin {

/// Sends requests to one host. A request blocks its thread, follows no redirect, and reports failures in its result
/// instead of throwing. One client may serve several threads.
class HttpClient : public std::enable_shared_from_this<HttpClient> {
public:
    /// Gets the bytes received so far and the announced total (0 when unknown); false cancels the request.
    using ProgressCallback = std::function<bool(std::uint64_t received, std::uint64_t total)>;
    using FormFields = std::multimap<std::string, std::string>;

    static constexpr std::chrono::milliseconds DefaultTimeout = std::chrono::seconds(10);

    /// Only the scheme, host and port of the URL count; throws InvalidArgumentException unless it is http or https.
    /// A request fails when the host stays silent for `timeout`.
    static std::shared_ptr<HttpClient> Create(StringRef baseUrl, std::chrono::milliseconds timeout = DefaultTimeout);

    virtual ~HttpClient() = default;

    /// The path starts with "/", may carry a query, and is sent as it is.
    virtual std::shared_ptr<HttpResult> Get(StringRef path, const ProgressCallback& progress) = 0;
    std::shared_ptr<HttpResult> Get(StringRef path) { return Get(path, nullptr); }
    /// Writes the body to `body` as it arrives, so that its size costs no memory, and leaves the result's body empty.
    /// What was written of a failed or cancelled request stays. A failure to write is thrown.
    virtual std::shared_ptr<HttpResult> Get(StringRef path, const ProgressCallback& progress, Stream& body) = 0;
    virtual std::shared_ptr<HttpResult> Post(StringRef path, const FormFields& fields) = 0;
};

}
