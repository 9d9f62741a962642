#include "ZorlinCore/Net/HttpOrigin.h"

#include "ZorlinCore/Threads/Process.h"

namespace Zorlin {

namespace {

constexpr StringRef SchemeSeparator = "://";
constexpr int HttpPort = 80;
constexpr int HttpsPort = 443;
constexpr int LastPort = 65535;

struct HostAndPort {
    StringRef host;
    StringRef port;
};

HostAndPort splitAuthority(StringRef authority)
{
    if (const auto userEnd = authority.rfind('@'); userEnd != StringRef::npos)
        authority.remove_prefix(userEnd + 1);

    HostAndPort parts{authority, {}};
    if (const auto colon = authority.rfind(':'); colon != StringRef::npos && !authority.ends_with(']'))
        parts = {authority.substr(0, colon), authority.substr(colon + 1)};
    if (parts.host.starts_with('[') && parts.host.ends_with(']'))
        parts.host = parts.host.substr(1, parts.host.size() - 2);
    return parts;
}

bool isPlausibleHost(StringRef host)
{
    return !host.empty() && std::ranges::none_of(host, [](unsigned char byte) { return byte <= ' '; });
}

String getVariableInEitherCase(const String& upperCaseName)
{
    const auto value = Process::GetEnvironmentVariable(upperCaseName.ToLower());
    return value ? *value : Process::GetEnvironmentVariable(upperCaseName).value_or("");
}

bool bypassesProxy(const String& host)
{
    if (host == "localhost" || host == "::1" || host.starts_with("127."))
        return true;

    return std::ranges::any_of(getVariableInEitherCase("NO_PROXY").ToLower().Split(","), [&](StringRef entry) {
        StringRef domain = entry.Trim();
        if (domain.starts_with('.'))
            domain.remove_prefix(1);
        return domain == "*" || (!domain.empty() && (host == domain || host.ends_with("." + domain)));
    });
}

}

std::optional<HttpOrigin> HttpOrigin::Parse(StringRef url)
{
    const auto schemeEnd = url.find(SchemeSeparator);
    if (schemeEnd == StringRef::npos || schemeEnd == 0)
        return std::nullopt;

    const StringRef rest = url.substr(schemeEnd + SchemeSeparator.size());
    const auto [host, portText] = splitAuthority(rest.substr(0, rest.find_first_of("/?#")));
    HttpOrigin origin{String(url.substr(0, schemeEnd)).ToLower(), String(host).ToLower()};

    const auto defaultPort = origin.IsSecure() ? HttpsPort : HttpPort;
    const auto port = portText.empty() ? defaultPort : portText.ParseInt().value_or(0);
    if (!isPlausibleHost(host) || port < 1 || port > LastPort)
        return std::nullopt;
    origin.port = static_cast<int>(port);
    return origin;
}

std::optional<HttpOrigin> HttpOrigin::FindProxy() const
{
    if (bypassesProxy(host))
        return std::nullopt;
    const String proxy = getVariableInEitherCase(IsSecure() ? "HTTPS_PROXY" : "HTTP_PROXY");
    return Parse(proxy.Contains(SchemeSeparator) ? proxy : "http://" + proxy);
}

}
