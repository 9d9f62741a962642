// The yardstick of the start-up time.

#include <gtk/gtk.h>

int main(int argumentCount, char** arguments)
{
    gtk_init(&argumentCount, &arguments);
    gtk_widget_show(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_main();
}
