#include "ZorlinGUI/Native/Gtk/WindowManager.h"

#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinGUI/Native/Gtk/GtkRuntime.h"

#include <X11/Xatom.h>
#include <X11/extensions/XInput2.h>
#include <gdk/gdkx.h>

#include <chrono>
#include <thread>

namespace Zorlin::GUI::Gtk::WindowManager {

namespace {

using namespace std::chrono_literals;

constexpr const char* BorderProperty = "_NET_FRAME_EXTENTS";
constexpr const char* BorderRequest = "_NET_REQUEST_FRAME_EXTENTS";
constexpr auto BorderRequestTimeout = 1s;

int inputExtension = 0;
void (*pressHandler)(int, Vector2I) = nullptr;

std::optional<RectI> getWorkArea(GdkMonitor* monitor)
{
    if (!monitor)
        return std::nullopt;
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    return RectI{area.x, area.y, area.width, area.height};
}

GdkFilterReturn filterRawPress(GdkXEvent* event, GdkEvent*, gpointer)
{
    const XGenericEventCookie& cookie = static_cast<XEvent*>(event)->xcookie;
    if (cookie.type != GenericEvent || cookie.extension != inputExtension || cookie.evtype != XI_RawButtonPress)
        return GDK_FILTER_CONTINUE;
    Vector2I position;
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
    gdk_device_get_position(pointer, nullptr, &position.x, &position.y);
    if (const auto* press = static_cast<const XIRawEvent*>(cookie.data))
        GuardCallback([&] { pressHandler(press->detail, position); });
    return GDK_FILTER_REMOVE;
}

}

std::optional<Border> GetBorder(GdkWindow* window)
{
    constexpr int Sides = 4;
    GdkAtom type;
    gint format = 0;
    gint byteCount = 0;
    guchar* bytes = nullptr;
    if (!gdk_property_get(window, gdk_atom_intern_static_string(BorderProperty), gdk_x11_xatom_to_atom(XA_CARDINAL), 0,
            Sides * sizeof(std::uint32_t), FALSE, &type, &format, &byteCount, &bytes))
        return std::nullopt;
    const Owned<guchar, g_free> owned(bytes);
    if (byteCount != Sides * sizeof(long))
        return std::nullopt;
    const auto side = [&](int index) { return static_cast<int>(reinterpret_cast<const long*>(bytes)[index]); };
    return Border{side(0), side(1), side(2), side(3)};
}

Border RequestBorder(GdkWindow* window)
{
    if (!gdk_x11_screen_supports_net_wm_hint(gdk_screen_get_default(), gdk_atom_intern_static_string(BorderRequest)))
        return {};
    XEvent request{.xclient = {.type = ClientMessage,
                       .window = GDK_WINDOW_XID(window),
                       .message_type = gdk_x11_get_xatom_by_name(BorderRequest),
                       .format = 32}};
    XSendEvent(gdk_x11_get_default_xdisplay(), gdk_x11_get_default_root_xwindow(), False,
        SubstructureNotifyMask | SubstructureRedirectMask, &request);

    // Polled, because running the message loop in the middle of creating a window would let anything happen.
    const auto deadline = std::chrono::steady_clock::now() + BorderRequestTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (const auto border = GetBorder(window))
            return *border;
        std::this_thread::sleep_for(1ms);
    }
    return {};
}

bool IsBorderProperty(GdkAtom property)
{
    return property == gdk_atom_intern_static_string(BorderProperty);
}

std::optional<RectI> GetPrimaryWorkArea()
{
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* primary = gdk_display_get_primary_monitor(display);
    return getWorkArea(primary ? primary : gdk_display_get_monitor(display, 0));
}

std::optional<RectI> GetNearestWorkArea(const RectI& rect)
{
    return getWorkArea(gdk_display_get_monitor_at_point(gdk_display_get_default(), rect.Center().x, rect.Center().y));
}

void WatchAllPresses(void (*handler)(int button, Vector2I position))
{
    if (std::exchange(pressHandler, handler))
        return;
    Display* display = gdk_x11_get_default_xdisplay();
    int unused = 0;
    if (!XQueryExtension(display, "XInputExtension", &inputExtension, &unused, &unused))
        return;
    unsigned char bits[XIMaskLen(XI_RawButtonPress)]{};
    XISetMask(bits, XI_RawButtonPress);
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    XISelectEvents(display, gdk_x11_get_default_root_xwindow(), &mask, 1);
    gdk_window_add_filter(nullptr, filterRawPress, nullptr);
}

bool IsTopmostAt(GdkWindow* window, Vector2I position)
{
    gdk_x11_display_error_trap_push(gdk_display_get_default());
    const ScopeGuard endTrap([] { gdk_x11_display_error_trap_pop_ignored(gdk_display_get_default()); });

    Display* display = gdk_x11_get_default_xdisplay();
    ::Window root = gdk_x11_get_default_root_xwindow();
    ::Window topmost = None;
    int unused = 0;
    XTranslateCoordinates(display, root, root, position.x, position.y, &unused, &unused, &topmost);

    // The border belongs to an ancestor that the window manager has put between the window and the root.
    ::Window ancestor = GDK_WINDOW_XID(window);
    while (ancestor != topmost && ancestor != root) {
        ::Window* children = nullptr;
        unsigned childCount = 0;
        if (!XQueryTree(display, ancestor, &root, &ancestor, &children, &childCount))
            return false;
        XFree(children);
    }
    return ancestor == topmost;
}

}
