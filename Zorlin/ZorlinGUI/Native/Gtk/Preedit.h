#pragma once

#include "ZorlinGUI/Native/EventArgs.h"

#include <gtk/gtk.h>

namespace Zorlin::GUI::Gtk {

/// What the input method is composing. It tells its clauses only by how it wants them drawn.
CompositionTextEventArg ReadPreedit(GtkIMContext* context);

}
