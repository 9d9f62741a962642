/*
 * Carries out one outgoing drag as a blocking call. Run starts it on an invisible widget and then
 * turns a nested loop, in which GTK asks onDataGet for the data and finally reports the end to
 * onEnd. An object serves a single drag, since m_hasEnded is never reset.
 */
#include "ZorlinGUI/Native/Gtk/DragSource.h"

#include "ZorlinGUI/Native/Gtk/Conversions.h"
#include "ZorlinGUI/Native/Gtk/Selection.h"

namespace Zorlin::GUI::Gtk {

DragSource::DragSource(List<Ptr<DropData>> items)
    : m_items(std::move(items))
    , m_widget(gtk_invisible_new())
{
    m_items.Remove(nullptr);
    gtk_widget_show(m_widget.get());
    Connect<&DragSource::onDataGet>(m_widget.get(), "drag-data-get", this);
    Connect<&DragSource::onEnd>(m_widget.get(), "drag-end", this);
}

bool DragSource::Run(DropEffects allowedEffects, const Bitmap32* image, Vector2I hotSpot)
{
    const auto icon = image ? ToPixbuf(*image) : nullptr;
    // A drag lasts while the left button is held, so without it this one is already over.
    if (!(QueryInputState() & GDK_BUTTON1_MASK))
        return true;

    constexpr int AtPointer = -1;
    // A copy that is owned here; null when no event is being handled.
    const Owned<GdkEvent, gdk_event_free> cause(gtk_get_current_event());
    GdkDragContext* context = gtk_drag_begin_with_coordinates(m_widget.get(), Selection::MakeTargets(m_items).get(),
        Selection::ToActions(allowedEffects), GDK_BUTTON_PRIMARY, cause.get(), AtPointer, AtPointer);
    if (!context)
        return false;
    // Without an image GTK's default icon stays.
    if (icon)
        gtk_drag_set_icon_pixbuf(context, icon.get(), hotSpot.x, hotSpot.y);
    RunNestedLoop([this] { return m_hasEnded; });
    return true;
}

void DragSource::onDataGet(GdkDragContext*, GtkSelectionData* selection, guint format, guint)
{
    Selection::Write(selection, m_items, format);
}

void DragSource::onEnd(GdkDragContext*)
{
    m_hasEnded = true;
}

}
