/*
 * Opens GTK on X and carries control between its main loop and the program. Callbacks run inside
 * GuardCallback, which stores an escaping exception, and DispatchEvents throws it again once
 * control is out of GTK's C code. Scheduled calls wait in a queue of ours, while GLib's sources
 * only say when to take the next one. EnsureDisplay must have succeeded before GetDisplayDpi is
 * called, since that asks the default screen.
 */
#include "ZorlinGUI/Native/Gtk/GtkRuntime.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Graphics/DrawState.h"
#include "ZorlinGUI/Native/Platform.h"

#include <gdk/gdkx.h>

#include <deque>
#include <exception>
#include <mutex>

namespace Zorlin::GUI {

namespace {

bool displayIsOpen = false;
int scaleFromEnvironment = 1;
std::exception_ptr escapedException;

void rethrowEscapedException()
{
    // Emptied before the throw, so that one exception is not thrown twice.
    if (escapedException)
        std::rethrow_exception(std::exchange(escapedException, nullptr));
}

// Scheduled calls change threads under a lock of ours, because the thread sanitizer cannot see those of GLib.
std::mutex scheduleMutex;
std::deque<std::function<void()>> scheduledCalls;

std::function<void()> takeScheduledCall()
{
    // The lock is gone before the call runs, so a scheduled call may itself use Schedule. The
    // queue cannot be empty here, as each source is added together with one call.
    const std::lock_guard lock(scheduleMutex);
    auto call = std::move(scheduledCalls.front());
    scheduledCalls.pop_front();
    return call;
}

gboolean runScheduledCall(gpointer)
{
    Gtk::GuardCallback(takeScheduledCall());
    return G_SOURCE_REMOVE;
}

gboolean runTimerTick(gpointer tick)
{
    Gtk::GuardCallback(*static_cast<std::function<void()>*>(tick));
    return G_SOURCE_CONTINUE;
}

}

void Gtk::EnsureDisplay()
{
    if (displayIsOpen)
        return;
    // Popups and saved window positions need screen coordinates, which Wayland only has through XWayland.
    if (g_getenv("GDK_BACKEND"))
        g_setenv("GDK_BACKEND", "x11", TRUE);
    // With only X11 allowed, a GDK_BACKEND naming another one would leave GDK none to open, hence
    // the overwrite above.
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(nullptr, nullptr))
        ZORLIN_THROW(InvalidOperationException("cannot open the X display"));

    // We scale by the resolution ourselves, so GTK is to count in real pixels. The desktop's scale then shows in the
    // resolution, but one from the environment does not.
    if (g_getenv("GDK_SCALE"))
        scaleFromEnvironment = gdk_window_get_scale_factor(gdk_get_default_root_window());
    // Must follow the reading of the scale factor, which would be 1 from here on.
    gdk_x11_display_set_window_scale(gdk_display_get_default(), 1);
    gtk_settings_get_default();
    displayIsOpen = true;
}

bool Gtk::IsDisplayOpen()
{
    return displayIsOpen;
}

float Gtk::GetDisplayDpi()
{
    const auto resolution = static_cast<float>(gdk_screen_get_resolution(gdk_screen_get_default()));
    // GDK reports -1 for an unset resolution. With a scale of 2 from the environment, a resolution
    // of 96 gives 192.
    return (resolution > 0 ? resolution : DefaultDpi) * scaleFromEnvironment;
}

void Gtk::GuardCallback(const std::function<void()>& body) noexcept
{
    try {
        body();
    } catch (const std::exception& exception) {
        if (escapedException)
            ZORLIN_LOG_EXCEPTION(exception);
        else
            escapedException = std::current_exception();
    } catch (...) {
        if (escapedException)
            ZORLIN_LOG_UNKNOWN_EXCEPTION();
        else
            escapedException = std::current_exception();
    }
}

void Gtk::RunNestedLoop(const std::function<bool()>& isDone)
{
    // An exception from a callback does not end this loop; it stays stored until the next
    // DispatchEvents.
    while (!isDone())
        g_main_context_iteration(nullptr, TRUE);
}

bool Platform::DispatchEvents(bool wait)
{
    rethrowEscapedException();
    const bool dispatched = g_main_context_iteration(nullptr, wait);
    rethrowEscapedException();
    return dispatched;
}

void Platform::Schedule(std::function<void()> call)
{
    const std::lock_guard lock(scheduleMutex);
    scheduledCalls.push_back(std::move(call));
    g_idle_add_full(G_PRIORITY_DEFAULT, runScheduledCall, nullptr, nullptr);
}

Platform::TimerId Platform::StartTimer(std::uint32_t intervalMs, std::function<void()> tick)
{
    // The source owns the function on the heap and deletes it when the timer is removed.
    return g_timeout_add_full(G_PRIORITY_DEFAULT, intervalMs, runTimerTick, new std::function<void()>(std::move(tick)),
        [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

void Platform::StopTimer(TimerId timer)
{
    g_source_remove(timer);
}

Platform::DoubleClickLimits Platform::GetDoubleClickLimits()
{
    // GTK's own defaults.
    gint timeMs = 400;
    gint distance = 5;
    if (displayIsOpen) {
        g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &timeMs, "gtk-double-click-distance",
            &distance, nullptr);
    }
    return {static_cast<std::uint64_t>(timeMs), static_cast<float>(distance)};
}

}
