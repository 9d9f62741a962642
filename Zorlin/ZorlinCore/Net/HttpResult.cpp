#include "ZorlinCore/Net/HttpResult.h"

#include <array>

namespace Zorlin {

HttpResult::HttpResult(int statusCode, HttpError error, String body, String errorText)
    : m_statusCode(statusCode)
    , m_error(error)
    , m_body(std::move(body))
    , m_errorText(std::move(errorText))
{
}

String HttpResult::ErrorMessage() const
{
    static constexpr std::array Names{"Success", "Unknown", "Connection", "BindIPAddress", "Read", "Write",
        "ExceedRedirectCount", "Canceled", "SSLConnection", "SSLLoadingCerts", "SSLServerVerification",
        "UnsupportedMultipartBoundaryChars", "Compression", "ConnectionTimeout"};

    if (!m_errorText.empty())
        return m_errorText;
    const auto code = static_cast<std::size_t>(m_error);
    return code < Names.size() ? Names[code] : "Unsupported";
}

}
