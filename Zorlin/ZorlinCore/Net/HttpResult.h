#pragma once

#include "ZorlinCore/Text/String.h"

namespace Zorlin {

/// Transport errors, numbered as cpp-httplib does. The client reports only those with a comment.
enum class HttpError {
    Success, ///< The whole body was read, whatever the status.
    Unknown, ///< The request could not be set up, or the answer had no readable status.
    Connection, ///< The connection could not be set up.
    BindIPAddress,
    Read, ///< The body broke off.
    Write, ///< The request was not delivered: the host is unreachable or silent, or its certificate is bad.
    ExceedRedirectCount,
    Canceled, ///< The progress callback answered false.
    SSLConnection,
    SSLLoadingCerts,
    SSLServerVerification,
    UnsupportedMultipartBoundaryChars,
    Compression,
    ConnectionTimeout,
};

/// The outcome of one request.
class HttpResult {
public:
    static constexpr int NoStatus = -1;
    static constexpr int StatusOk = 200;

    HttpResult(int statusCode, HttpError error, String body = {}, String errorText = {});

    int StatusCode() const { return m_statusCode; }
    HttpError Error() const { return m_error; }

    /// The transport's own text, or else the error's name.
    String ErrorMessage() const;

    /// The bytes of the body; after a cancel, those received so far.
    const String& Body() const { return m_body; }

private:
    int m_statusCode;
    HttpError m_error;
    String m_body;
    String m_errorText;
};

}
