#include "ZorlinGUI/Controls/TextEntry.h"
#include "ZorlinGUI/Native/Gtk/GtkRuntime.h"

namespace Zorlin::GUI {

std::uint32_t GetCaretBlinkTime()
{
    // GTK's setting is for a whole cycle, and keeps its value while blinking is switched off.
    constexpr gint DefaultCycleMs = 1200;
    constexpr gint ShortestCycleMs = 100;
    gint cycleMs = DefaultCycleMs;
    if (Gtk::IsDisplayOpen())
        g_object_get(gtk_settings_get_default(), "gtk-cursor-blink-time", &cycleMs, nullptr);
    return static_cast<std::uint32_t>(std::max(cycleMs, ShortestCycleMs) / 2);
}

}
