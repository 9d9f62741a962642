#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Ostrel {

/// Identifies the window of a running slide show. It lies at the top left of a private X display, so it is captured
/// from that display's root window. The display goes away when the show is closed or the presentation program dies.
struct WindowHandle {
    using Cookie = std::array<std::uint8_t, 16>;
    static constexpr char CookieProtocol[] = "MIT-MAGIC-COOKIE-1";

    std::string DisplayName; ///< Such as ":3"; empty when there is no window.
    Cookie AuthorityCookie{}; ///< The secret that admits a client to the display. Never log it.
    int Width = 0; ///< Pixels.
    int Height = 0;

    bool operator==(const WindowHandle&) const = default;
};

}
