#pragma once

#include "ZorlinCore/Text/String.h"

#include <optional>

namespace Zorlin {

/// The scheme, host and port of a URL.
struct HttpOrigin {
    /// Nothing when the text has no scheme, no host or a bad port. The scheme is not checked.
    static std::optional<HttpOrigin> Parse(StringRef url);

    bool IsSecure() const { return scheme == "https"; }

    /// The proxy that the environment names for this origin (http_proxy, https_proxy, no_proxy). Never for loopback.
    std::optional<HttpOrigin> FindProxy() const;

    bool operator==(const HttpOrigin&) const = default;

    String scheme; ///< In lower case, as is the host.
    String host; ///< An IPv6 address is kept without its brackets.
    int port = 0;
};

}
