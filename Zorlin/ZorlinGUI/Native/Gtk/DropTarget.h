/*
 * Follows a drag across one window's canvas, with a state kept between the motion, leave and drop
 * handlers to tell whether the drag is outside, inside or on its way out.
 */
#pragma once

#include "ZorlinGUI/Native/Gtk/GtkRuntime.h"
#include "ZorlinGUI/Native/NativeWindow.h"

namespace Zorlin::GUI::Gtk {

/// Turns the drags over a window into its four drag events.
class DropTarget {
public:
    explicit DropTarget(NativeWindow& window)
        : m_window(window)
    {
    }

    void Attach(GtkWidget* canvas);
    void Detach();

private:
    enum class State { Outside, Inside, Leaving };

    bool onMotion(GdkDragContext* context, gint x, gint y, guint time);
    void onLeave(GdkDragContext* context, guint time);
    bool onDrop(GdkDragContext* context, gint x, gint y, guint time);

    DropEventArg makeEvent(GdkDragContext* context, Vector2I position, guint time) const;
    void finishLeaving();

    // A reference, so the window must outlive this object.
    NativeWindow& m_window;
    GtkWidget* m_canvas = nullptr;
    State m_state = State::Outside;
};

}
