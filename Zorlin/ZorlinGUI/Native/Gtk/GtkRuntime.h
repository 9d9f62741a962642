#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>

namespace Zorlin::GUI::Gtk {

/// Starts GTK on the X display at the first call. Throws InvalidOperationException when there is no display.
void EnsureDisplay();
bool IsDisplayOpen();

float GetDisplayDpi();

/// Runs the body of a callback from GTK, through which no exception may pass. The message loop rethrows it instead.
void GuardCallback(const std::function<void()>& body) noexcept;

/// Handles events until the condition holds, as GTK's own dialogs do.
void RunNestedLoop(const std::function<bool()>& isDone);

template <auto release>
struct Releaser {
    void operator()(auto* resource) const { release(resource); }
};

/// Owns a resource of a C library, given the function that releases it.
template <typename T, auto release = g_object_unref>
using Owned = std::unique_ptr<T, Releaser<release>>;

using OwnedText = Owned<gchar, g_free>;

namespace Detail {

template <auto method>
struct SignalThunk;

template <typename Object, typename Result, typename... Args, Result (Object::*method)(Args...)>
struct SignalThunk<method> {
    static gboolean Call(gpointer, Args... args, gpointer object)
    {
        gboolean handled = FALSE;
        GuardCallback([&] {
            if constexpr (std::is_void_v<Result>) {
                (static_cast<Object*>(object)->*method)(args...);
            } else {
                handled = TRUE; // Also when the method throws.
                handled = (static_cast<Object*>(object)->*method)(args...);
            }
        });
        return handled;
    }
};

}

/// Connects a signal to a method that takes the signal's arguments, without the sender, and returns void or bool.
/// g_signal_handlers_disconnect_by_data with the object undoes it.
template <auto method, typename Object>
void Connect(gpointer sender, const char* signal, Object* object)
{
    g_signal_connect(sender, signal, G_CALLBACK(Detail::SignalThunk<method>::Call), object);
}

}
