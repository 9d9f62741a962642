#include "Ostrel/Presentation/Office/VirtualDisplay.h"

#include "Ostrel/Utility/ComException.h"

#include <algorithm>
#include <random>

namespace Ostrel::Office {

using namespace Zorlin;

namespace {

constexpr std::chrono::seconds StartLimit{60};
constexpr int DisplayNumberDescriptor = 3;
// A show leaves the last column and up to two rows of its screen black. This much more keeps them out of the picture.
constexpr SizeI Overscan{2, 1};
// As far as the video encoder goes. The server itself accepts some sizes that it cannot have.
constexpr int LargestExtent = 16'384;

WindowHandle::Cookie makeCookie()
{
    std::random_device random;
    WindowHandle::Cookie cookie;
    std::ranges::generate(cookie, [&] { return static_cast<std::uint8_t>(random()); });
    return cookie;
}

// One record that holds for any address and display number: the server picks its number only when it starts.
String formatAuthority(const WindowHandle::Cookie& cookie)
{
    const auto field
        = [](StringRef bytes) { return String(1, '\0') + String(1, static_cast<char>(bytes.size())) + bytes; };
    const String anyFamily = "\xFF\xFF";
    return anyFamily + field("") + field("") + field(WindowHandle::CookieProtocol)
        + field(std::string(cookie.begin(), cookie.end()));
}

}

VirtualDisplay::VirtualDisplay(SizeI size)
    : m_window{.AuthorityCookie = makeCookie(), .Width = size.width, .Height = size.height}
    , m_server(prepareServer())
{
    const std::optional<String> number = m_server.ReadLine(StartLimit);
    if (!number)
        ZORLIN_THROW(ComException("Xvfb", "the display for the slide show did not start"));
    m_window.DisplayName = ":" + *number;
}

ProcessOptions VirtualDisplay::prepareServer() const
{
    if (std::max(m_window.Width, m_window.Height) > LargestExtent)
        ZORLIN_THROW(ComException(
            "Xvfb", String::Format("{} x {} pixels is too large for a slide show", m_window.Width, m_window.Height)));
    if (Process::FindProgram("Xvfb").IsEmpty())
        ZORLIN_THROW(ComException("Xvfb", "it is needed to play the slide show, but is not installed"));
    FileSystem::WriteAtomically(GetAuthorityFile(), formatAuthority(m_window.AuthorityCookie));
    return {
        // Without "-s 0" the screen saver would blank a long recording.
        .arguments = {"Xvfb", "-displayfd", std::to_string(DisplayNumberDescriptor), "-auth",
            GetAuthorityFile().ToString(), "-nolisten", "tcp", "-noreset", "-s", "0", "-dpi", "96", "-screen", "0",
            String::Format("{}x{}x24", m_window.Width + Overscan.width, m_window.Height + Overscan.height)},
        .pipedDescriptor = DisplayNumberDescriptor,
        .isSilent = true,
    };
}

}
