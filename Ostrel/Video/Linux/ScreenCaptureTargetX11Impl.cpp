#include "Ostrel/Video/Linux/ScreenCaptureTargetX11Impl.h"

#include "Ostrel/Utility/HrException.h"
#include "Ostrel/Utility/WindowHandle.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileDescriptor.h"

#include <poll.h>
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
// Marks an event that a client sent rather than the server.
constexpr uint8_t SentEventFlag = 0x80;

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
    , m_inputConnection(Connect(window), xcb_disconnect)
{
    if (xcb_connection_has_error(m_connection.get()) || xcb_connection_has_error(m_inputConnection.get()))
        ZORLIN_THROW(HrException(ECONNREFUSED, "OpenDisplay"));
    selectScreen({window.Width, window.Height});
    for (SharedScreen& screen : m_screens)
        screen = shareMemory();
    watchChanges();
    watchWindows(m_root, false);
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

ScreenCaptureTargetX11Impl::SharedScreen ScreenCaptureTargetX11Impl::shareMemory()
{
    constexpr const char* Step = "AttachSharedMemory";
    xcb_connection_t* connection = m_connection.get();
    RequireExtension(connection, xcb_shm_id, Step);

    const size_t byteCount = getPixelCount() * sizeof(Zorlin::Pixel);
    Zorlin::FileDescriptor memory(memfd_create("screen-capture", MFD_CLOEXEC));
    void* pixels = MAP_FAILED;
    if (memory && ftruncate(memory.Get(), static_cast<off_t>(byteCount)) == 0)
        pixels = mmap(nullptr, byteCount, PROT_READ | PROT_WRITE, MAP_SHARED, memory.Get(), 0);
    if (pixels == MAP_FAILED)
        ZORLIN_THROW(HrException(errno, Step));
    SharedScreen screen{
        .segment = xcb_generate_id(connection), .pixels = {static_cast<Zorlin::Pixel*>(pixels), Unmapper{byteCount}}};
    RequireSuccess(connection, xcb_shm_attach_fd_checked(connection, screen.segment, memory.Release(), false), Step);
    return screen;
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

// Tells of the windows that appear in this one and in those within it, from now on. Those within a window that has
// just been made may have appeared before they could be watched, and are taken as appearing now.
void ScreenCaptureTargetX11Impl::watchWindows(xcb_window_t window, bool isNew)
{
    xcb_connection_t* connection = m_connection.get();
    constexpr uint32_t Events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &Events);
    // A window that has gone meanwhile answers with an error, which readEvents passes over.
    const auto tree = Own(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree)
        return;
    const std::span children(xcb_query_tree_children(tree.get()), xcb_query_tree_children_length(tree.get()));
    for (const xcb_window_t child : children) {
        watchWindows(child, isNew);
        if (isNew && window != m_root && isViewable(child))
            noteAppearance(child);
    }
}

bool ScreenCaptureTargetX11Impl::isViewable(xcb_window_t window) const
{
    xcb_connection_t* connection = m_connection.get();
    const auto attributes
        = Own(xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

void ScreenCaptureTargetX11Impl::noteAppearance(xcb_window_t window)
{
    xcb_connection_t* connection = m_connection.get();
    if (!m_shownScreen)
        return;
    const auto geometry = Own(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    const auto place = Own(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, m_root, 0, 0), nullptr));
    if (!geometry || !place)
        return;
    const SharedScreen& shown = m_screens[*m_shownScreen];
    m_unpaintedWindows.Add({place->dst_x, place->dst_y, geometry->width, geometry->height},
        {shown.pixels.get(), getPixelCount()}, m_size, MediaNow());
}

void ScreenCaptureTargetX11Impl::readEvents()
{
    // Any event tells of a change: drawing, or a window that came or went.
    while (const auto event = Own(xcb_poll_for_event(m_connection.get()))) {
        m_hasChanged = true;
        const uint8_t type = event->response_type & ~SentEventFlag;
        if (type == XCB_CREATE_NOTIFY) {
            watchWindows(reinterpret_cast<const xcb_create_notify_event_t*>(event.get())->window, true);
        } else if (type == XCB_MAP_NOTIFY) {
            // Only windows within others are covered: a slide show's own window may well start as one colour.
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
            if (map->event != m_root)
                noteAppearance(map->window);
        }
    }
    if (xcb_connection_has_error(m_connection.get()))
        m_isLost = true;
}

// The encoder asks too, from its own thread, so this leaves the events to the capture's thread.
bool ScreenCaptureTargetX11Impl::IsValid()
{
    if (xcb_connection_has_error(m_connection.get()))
        m_isLost = true;
    return !m_isLost;
}

void ScreenCaptureTargetX11Impl::Nudge()
{
    constexpr uint8_t Relative = 1;
    const BrokenPipeGuard guard;
    xcb_connection_t* connection = m_inputConnection.get();
    for (const int16_t step : {1, -1})
        xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, Relative, XCB_CURRENT_TIME, XCB_NONE, step, 0, 0);
    xcb_flush(connection);
}

bool ScreenCaptureTargetX11Impl::HasChanged()
{
    // Reading the events asks the display about the windows that they name.
    const BrokenPipeGuard guard;
    readEvents();
    // A covered window is looked at again on each grab, to uncover it in time.
    return m_hasChanged || !m_unpaintedWindows.IsEmpty();
}

bool ScreenCaptureTargetX11Impl::WaitForChange(MediaTime timeout)
{
    if (HasChanged())
        return true;
    // Nothing is queued now, and only this thread reads the connection (the nudges go by one of their own), so whatever
    // the display tells next makes it readable.
    pollfd connection{.fd = xcb_get_file_descriptor(m_connection.get()), .events = POLLIN, .revents = 0};
    poll(&connection, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(timeout).count()));
    return HasChanged();
}

std::optional<ScreenCapture::Frame> ScreenCaptureTargetX11Impl::Grab()
{
    constexpr uint32_t AllPlanes = UINT32_MAX;
    const BrokenPipeGuard guard;
    xcb_connection_t* connection = m_connection.get();
    m_hasChanged = false;
    xcb_damage_subtract(connection, m_damage, XCB_NONE, XCB_NONE);
    const MediaTime time = MediaNow();
    const size_t next = m_shownScreen ? 1 - *m_shownScreen : 0;
    const std::span pixels(m_screens[next].pixels.get(), getPixelCount());
    const auto request = xcb_shm_get_image(connection, m_root, 0, 0, m_size.width, m_size.height, AllPlanes,
        XCB_IMAGE_FORMAT_Z_PIXMAP, m_screens[next].segment, 0);
    if (!Own(xcb_shm_get_image_reply(connection, request, nullptr))) {
        m_isLost = true;
        return std::nullopt;
    }
    // The events that came before the picture may tell of windows that it has caught before they were drawn into.
    readEvents();
    m_unpaintedWindows.Cover(pixels, m_size, time);
    m_shownScreen = next;
    return ScreenCapture::Frame{pixels, m_size, time};
}

void ScreenCaptureTargetX11Impl::Disconnect()
{
    m_isLost = true;
    shutdown(xcb_get_file_descriptor(m_connection.get()), SHUT_RDWR);
    shutdown(xcb_get_file_descriptor(m_inputConnection.get()), SHUT_RDWR);
}

}
