#include "Ostrel/Video/Linux/ScreenCaptureTargetX11Impl.h"

#include "Ostrel/Utility/HrException.h"
#include "Ostrel/Utility/WindowHandle.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileDescriptor.h"

#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace Ostrel {

namespace {

// At this depth the server keeps its pixels just as a bitmap does.
constexpr int ColourDepth = 24;

// XCB's replies, errors and events are the caller's to free.
template <typename Message>
auto Own(Message* message)
{
    return std::unique_ptr<Message, decltype(&std::free)>(message, std::free);
}

// Keeps a write to a display that has just gone from ending the process with SIGPIPE.
class BrokenPipeGuard {
public:
    BrokenPipeGuard()
    {
        sigemptyset(&m_brokenPipe);
        sigaddset(&m_brokenPipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_brokenPipe, &m_previousMask);
    }

    ~BrokenPipeGuard()
    {
        constexpr timespec NoWait{};
        sigtimedwait(&m_brokenPipe, nullptr, &NoWait);
        pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
    }

private:
    sigset_t m_brokenPipe;
    sigset_t m_previousMask;
};

xcb_connection_t* Connect(const WindowHandle& window)
{
    // XCB would take an empty name for the user's own display.
    if (window.DisplayName.empty())
        ZORLIN_THROW(HrException(ENXIO, "OpenDisplay"));
    std::string protocol = WindowHandle::CookieProtocol;
    std::string cookie(window.AuthorityCookie.begin(), window.AuthorityCookie.end());
    xcb_auth_info_t authority{
        static_cast<int>(protocol.size()), protocol.data(), static_cast<int>(cookie.size()), cookie.data()};
    return xcb_connect_to_display_with_auth_info(window.DisplayName.c_str(), &authority, nullptr);
}

void RequireExtension(xcb_connection_t* connection, xcb_extension_t& extension, const char* step)
{
    const auto* information = xcb_get_extension_data(connection, &extension);
    if (!information || !information->present)
        ZORLIN_THROW(HrException(ENOTSUP, step));
}

void RequireSuccess(xcb_connection_t* connection, xcb_void_cookie_t request, const char* step)
{
    if (Own(xcb_request_check(connection, request)) || xcb_connection_has_error(connection))
        ZORLIN_THROW(HrException(EPROTO, step));
}

}

std::shared_ptr<ScreenCaptureTarget> ScreenCaptureTarget::CreateForWindow(const WindowHandle& window)
{
    const BrokenPipeGuard guard;
    try {
        return std::make_shared<ScreenCaptureTargetX11Impl>(window);
    } catch (const HrException& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return nullptr;
    }
}

void ScreenCaptureTargetX11Impl::Unmapper::operator()(Zorlin::Pixel* pixels) const
{
    munmap(pixels, ByteCount);
}

ScreenCaptureTargetX11Impl::ScreenCaptureTargetX11Impl(const WindowHandle& window)
    : m_connection(Connect(window), xcb_disconnect)
    , m_pixels(nullptr, Unmapper{})
{
    if (xcb_connection_has_error(m_connection.get()))
        ZORLIN_THROW(HrException(ECONNREFUSED, "OpenDisplay"));
    selectScreen({window.Width, window.Height});
    shareMemory();
    watchChanges();
}

void ScreenCaptureTargetX11Impl::selectScreen(Zorlin::SizeI windowSize)
{
    const xcb_screen_t& screen = *xcb_setup_roots_iterator(xcb_get_setup(m_connection.get())).data;
    if (screen.root_depth != ColourDepth)
        ZORLIN_THROW(HrException(ENOTSUP, "SelectScreen"));
    m_root = screen.root;
    m_size = {std::min<int>(windowSize.width, screen.width_in_pixels),
        std::min<int>(windowSize.height, screen.height_in_pixels)};
}

void ScreenCaptureTargetX11Impl::shareMemory()
{
    constexpr const char* Step = "AttachSharedMemory";
    xcb_connection_t* connection = m_connection.get();
    RequireExtension(connection, xcb_shm_id, Step);

    const size_t byteCount = getPixelCount() * sizeof(Zorlin::Pixel);
    Zorlin::FileDescriptor memory(memfd_create("screen-capture", MFD_CLOEXEC));
    void* pixels = MAP_FAILED;
    if (memory && ftruncate(memory.Get(), static_cast<off_t>(byteCount)) == 0)
        pixels = mmap(nullptr, byteCount, PROT_READ, MAP_SHARED, memory.Get(), 0);
    if (pixels == MAP_FAILED)
        ZORLIN_THROW(HrException(errno, Step));
    m_pixels = {static_cast<Zorlin::Pixel*>(pixels), Unmapper{byteCount}};

    m_segment = xcb_generate_id(connection);
    RequireSuccess(connection, xcb_shm_attach_fd_checked(connection, m_segment, memory.Release(), false), Step);
}

void ScreenCaptureTargetX11Impl::watchChanges()
{
    constexpr const char* Step = "WatchDisplay";
    xcb_connection_t* connection = m_connection.get();
    RequireExtension(connection, xcb_damage_id, Step);

    // The server takes no other request of the extension before this one.
    const auto version = xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION);
    xcb_discard_reply(connection, version.sequence);
    m_damage = xcb_generate_id(connection);
    RequireSuccess(
        connection, xcb_damage_create_checked(connection, m_damage, m_root, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY), Step);
}

void ScreenCaptureTargetX11Impl::readEvents()
{
    // Changes are the only events that this connection has asked for.
    while (Own(xcb_poll_for_event(m_connection.get())))
        m_hasChanged = true;
    if (xcb_connection_has_error(m_connection.get()))
        m_isLost = true;
}

bool ScreenCaptureTargetX11Impl::IsValid()
{
    readEvents();
    return !m_isLost;
}

void ScreenCaptureTargetX11Impl::Nudge()
{
    constexpr uint8_t Relative = 1;
    for (const int16_t step : {1, -1})
        xcb_test_fake_input(m_connection.get(), XCB_MOTION_NOTIFY, Relative, XCB_CURRENT_TIME, XCB_NONE, step, 0, 0);
    xcb_flush(m_connection.get());
}

bool ScreenCaptureTargetX11Impl::HasChanged()
{
    readEvents();
    return m_hasChanged;
}

std::optional<ScreenCapture::Frame> ScreenCaptureTargetX11Impl::Grab()
{
    constexpr uint32_t AllPlanes = UINT32_MAX;
    const BrokenPipeGuard guard;
    xcb_connection_t* connection = m_connection.get();
    m_hasChanged = false;
    xcb_damage_subtract(connection, m_damage, XCB_NONE, XCB_NONE);
    const MediaTime time = MediaNow();
    const auto request = xcb_shm_get_image(
        connection, m_root, 0, 0, m_size.width, m_size.height, AllPlanes, XCB_IMAGE_FORMAT_Z_PIXMAP, m_segment, 0);
    if (!Own(xcb_shm_get_image_reply(connection, request, nullptr))) {
        m_isLost = true;
        return std::nullopt;
    }
    return ScreenCapture::Frame{{m_pixels.get(), getPixelCount()}, m_size, time};
}

void ScreenCaptureTargetX11Impl::Disconnect()
{
    m_isLost = true;
    shutdown(xcb_get_file_descriptor(m_connection.get()), SHUT_RDWR);
}

}
