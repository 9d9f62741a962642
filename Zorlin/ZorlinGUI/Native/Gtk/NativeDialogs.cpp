#include "ZorlinGUI/Native/NativeDialogs.h"

#include <gtk/gtk.h>

namespace Zorlin::GUI {

bool IsNativeDialogOpen()
{
    // A dialog holds the grab for as long as it runs.
    return GTK_IS_DIALOG(gtk_grab_get_current());
}

}
