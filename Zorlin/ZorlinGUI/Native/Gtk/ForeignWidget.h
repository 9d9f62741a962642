#pragma once

#include "ZorlinCore/Graphics/Rectangle.h"

#include <gtk/gtk.h>

namespace Zorlin::GUI {
class NativeWindow;
}

namespace Zorlin::GUI::Gtk {

/// Shows a GTK widget above our own drawing, at a rectangle in client pixels; calling it again moves the widget. The
/// window must exist, as it does from Frame::OnCreated on. It adopts the widget, and destroys it just after raising
/// Destroyed; gtk_widget_destroy removes it earlier.
void PlaceForeignWidget(NativeWindow& window, GtkWidget* widget, const RectI& bounds);

}
