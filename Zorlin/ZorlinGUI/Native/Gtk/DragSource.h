#pragma once

#include "ZorlinCore/Graphics/Bitmap32.h"
#include "ZorlinGUI/Native/DropInfo.h"
#include "ZorlinGUI/Native/Gtk/GtkRuntime.h"

namespace Zorlin::GUI::Gtk {

/// One outgoing drag.
class DragSource {
public:
    explicit DragSource(List<Ptr<DropData>> items);

    /// Returns when the drag has ended; false when it could not start.
    bool Run(DropEffects allowedEffects, const Bitmap32* image, Vector2I hotSpot);

private:
    void onDataGet(GdkDragContext* context, GtkSelectionData* selection, guint format, guint time);
    void onEnd(GdkDragContext* context);

    List<Ptr<DropData>> m_items;
    /// A widget of its own, so that the drag survives the window that started it.
    Owned<GtkWidget, gtk_widget_destroy> m_widget;
    bool m_hasEnded = false;
};

}
