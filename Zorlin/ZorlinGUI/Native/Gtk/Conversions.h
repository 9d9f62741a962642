#pragma once

#include "ZorlinCore/Graphics/Bitmap32.h"
#include "ZorlinCore/Text/String.h"
#include "ZorlinGUI/Native/Gtk/GtkRuntime.h"

namespace Zorlin::GUI::Gtk {

/// GTK takes only valid UTF-8, so bad bytes become replacement characters.
String ToValidText(StringRef text);

/// From straight alpha. Null for a bitmap without pixels.
Owned<GdkPixbuf> ToPixbuf(const Bitmap32& bitmap);

/// Sets the shift, alt and ctrl flags of a record from GDK's modifier bits.
void ReadModifiers(auto& flags, guint state)
{
    flags.shift = state & GDK_SHIFT_MASK;
    flags.alt = state & GDK_MOD1_MASK;
    flags.ctrl = state & GDK_CONTROL_MASK;
}

/// The buttons and modifiers that are down right now.
guint QueryInputState();

}
