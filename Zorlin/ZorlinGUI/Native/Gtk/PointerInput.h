#pragma once

#include "ZorlinGUI/Native/Gtk/GtkRuntime.h"
#include "ZorlinGUI/Native/NativeWindow.h"

namespace Zorlin::GUI::Gtk {

class NativeWindowGtkImpl;

/// Turns GDK's pointer events into a window's mouse events. The X server holds the capture while a button is down.
class PointerInput {
public:
    explicit PointerInput(NativeWindowGtkImpl& window)
        : m_window(window)
    {
    }

    void Attach(GtkWidget* canvas);
    void Detach();

    void RaiseNonClientPress(int button, Vector2I screenPosition);

private:
    bool onButton(GdkEventButton* event);
    bool onMotion(GdkEventMotion* event);
    bool onLeave(GdkEventCrossing* event);
    bool onScroll(GdkEventScroll* event);

    NativeWindowGtkImpl& m_window;
    GtkWidget* m_canvas = nullptr;
    bool m_isInside = false;
};

}
