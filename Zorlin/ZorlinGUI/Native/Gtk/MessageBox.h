#pragma once

#include "ZorlinGUI/Native/Application.h"

#include <gtk/gtk.h>

namespace Zorlin::GUI::Gtk {

/// The dialog's response numbers are the values of MessageBoxResult. `owner` may be null.
MessageBoxResult RunMessageBox(
    GtkWindow* owner, StringRef text, StringRef caption, MessageBoxIcon icon, MessageBoxButtons buttons);

}
