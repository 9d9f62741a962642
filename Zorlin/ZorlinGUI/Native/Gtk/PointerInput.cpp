#include "ZorlinGUI/Native/Gtk/PointerInput.h"

#include "ZorlinGUI/Native/Gtk/Conversions.h"
#include "ZorlinGUI/Native/Gtk/NativeWindowGtkImpl.h"

namespace Zorlin::GUI::Gtk {

namespace {

constexpr guint BackButton = 8;
constexpr guint MainButtons = GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK;

// 0 for all but the three main buttons.
guint getButtonMask(guint button)
{
    return button >= GDK_BUTTON_PRIMARY && button <= GDK_BUTTON_SECONDARY ? GDK_BUTTON1_MASK << (button - 1) : 0;
}

MouseEventArg makeEvent(double x, double y, guint state)
{
    MouseEventArg event{.x = static_cast<float>(x), .y = static_cast<float>(y)};
    event.left = state & GDK_BUTTON1_MASK;
    event.middle = state & GDK_BUTTON2_MASK;
    event.right = state & GDK_BUTTON3_MASK;
    ReadModifiers(event, state);
    return event;
}

}

void PointerInput::Attach(GtkWidget* canvas)
{
    m_canvas = canvas;
    gtk_widget_add_events(canvas,
        GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK | GDK_LEAVE_NOTIFY_MASK
            | GDK_SCROLL_MASK);
    Connect<&PointerInput::onButton>(canvas, "button-press-event", this);
    Connect<&PointerInput::onButton>(canvas, "button-release-event", this);
    Connect<&PointerInput::onMotion>(canvas, "motion-notify-event", this);
    Connect<&PointerInput::onLeave>(canvas, "leave-notify-event", this);
    Connect<&PointerInput::onScroll>(canvas, "scroll-event", this);
}

void PointerInput::Detach()
{
    g_signal_handlers_disconnect_by_data(std::exchange(m_canvas, nullptr), this);
    m_isInside = false;
}

void PointerInput::RaiseNonClientPress(int button, Vector2I screenPosition)
{
    const guint mask = getButtonMask(button);
    if (mask != 0 && m_window.IsEnabled())
        m_window.NonClientMouseDown(makeEvent(screenPosition.x, screenPosition.y, QueryInputState() | mask));
}

bool PointerInput::onButton(GdkEventButton* event)
{
    const Ptr<NativeWindow> keepAlive(&m_window);
    const bool isPress = event->type == GDK_BUTTON_PRESS;
    // Widgets count clicks themselves, so GDK's extra events for double and triple presses are dropped.
    if ((!isPress && event->type != GDK_BUTTON_RELEASE) || !m_window.IsEnabled())
        return true;

    // GDK gives the state before the event.
    const guint mask = getButtonMask(event->button);
    const guint state = isPress ? event->state | mask : event->state & ~mask;
    MouseEventArg arg = makeEvent(event->x, event->y, mask != 0 ? state : 0);
    arg.extra2 = event->button == BackButton;
    if (isPress)
        m_window.PrepareForPress();
    (isPress ? m_window.MouseDown : m_window.MouseUp)(arg);
    return true;
}

bool PointerInput::onMotion(GdkEventMotion* event)
{
    const Ptr<NativeWindow> keepAlive(&m_window);
    if (!m_window.IsEnabled())
        return true;
    if (!std::exchange(m_isInside, true))
        m_window.MouseEnter();
    m_window.MouseMove(makeEvent(event->x, event->y, event->state));
    return true;
}

bool PointerInput::onLeave(GdkEventCrossing* event)
{
    const Ptr<NativeWindow> keepAlive(&m_window);
    // A captured pointer leaves only at the release, and a window manager's grab of a click is no leaving at all.
    const bool isCaptured = event->mode != GDK_CROSSING_UNGRAB && (event->state & MainButtons);
    if (!isCaptured && event->mode != GDK_CROSSING_GRAB && std::exchange(m_isInside, false))
        m_window.MouseLeave();
    return true;
}

bool PointerInput::onScroll(GdkEventScroll* event)
{
    const Ptr<NativeWindow> keepAlive(&m_window);
    if (m_window.IsEnabled() && (event->direction == GDK_SCROLL_UP || event->direction == GDK_SCROLL_DOWN)) {
        MouseWheelEventArg arg{makeEvent(event->x, event->y, event->state)};
        arg.delta = event->direction == GDK_SCROLL_UP ? 1 : -1;
        m_window.MouseWheel(arg);
    }
    return true;
}

}
