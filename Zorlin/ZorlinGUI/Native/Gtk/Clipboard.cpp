/*
 * Puts data on the GTK clipboard and reads it back by format. Setting only offers the formats: the
 * bytes stay in a heap list that GTK holds as user data, passes to provide at each request and to
 * release when the content is replaced. Reading asks the clipboard's current owner and waits for
 * the answer.
 */
#include "ZorlinGUI/Native/Clipboard.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/MemoryStream.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinGUI/Native/Gtk/Selection.h"
#include "ZorlinGUI/Native/Platform.h"

namespace Zorlin::GUI {

using namespace Gtk;

namespace {

using Items = List<Ptr<DropData>>;

GtkClipboard* getClipboard()
{
    EnsureDisplay();
    return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
}

void provide(GtkClipboard*, GtkSelectionData* selection, guint format, gpointer items)
{
    GuardCallback([&] { Selection::Write(selection, *static_cast<Items*>(items), format); });
}

void release(GtkClipboard*, gpointer items)
{
    delete static_cast<Items*>(items);
}

}

void Clipboard::SetData(const std::map<DataFormat, StringRef>& data)
{
    GtkClipboard* clipboard = getClipboard();
    auto items = std::make_unique<Items>();
    for (const auto& [format, bytes] : data) {
        items->Add(MakePtr<DropData>());
        items->back()->format = format;
        items->back()->SetData(bytes.data(), static_cast<int>(bytes.size()));
    }

    gint count = 0;
    GtkTargetEntry* targets = gtk_target_table_new_from_list(Selection::MakeTargets(*items).get(), &count);
    const ScopeGuard freeTargets([&] { gtk_target_table_free(targets, count); });
    if (count == 0) {
        // Only its owner can empty the clipboard.
        gtk_clipboard_set_text(clipboard, "", 0);
        gtk_clipboard_clear(clipboard);
        return;
    }
    // GTK takes charge of the list only if this succeeds, so the unique_ptr keeps it until then
    // and frees it when the exception unwinds.
    if (!gtk_clipboard_set_with_data(clipboard, targets, count, provide, release, items.get()))
        ZORLIN_THROW(InvalidOperationException("failed to OpenClipboard: the X server refused the selection"));
    static_cast<void>(items.release());
    // No target list means that every offered format may be stored when the program ends.
    gtk_clipboard_set_can_store(clipboard, nullptr, 0);
}

// The GTK waits below run the main loop, so other events can be handled before this returns.
std::shared_ptr<MemoryStream> Clipboard::GetData(DataFormat format)
{
    if (format == DataFormats::Files)
        ZORLIN_THROW(InvalidOperationException("Can't get file data by this function"));
    // Stays without a stream, and so gives null, if the format has no name or the clipboard does
    // not offer it.
    DropData data;
    data.format = format;
    if (format == DataFormats::Text) {
        if (const OwnedText text{gtk_clipboard_wait_for_text(getClipboard())})
            data.SetText(text.get());
    } else if (const String name = DataFormats::GetName(format); !name.IsEmpty()) {
        GtkClipboard* clipboard = getClipboard();
        const GdkAtom target = gdk_atom_intern(name.c_str(), FALSE);
        // Asked first, because some programs answer any request with their text.
        if (gtk_clipboard_wait_is_target_available(clipboard, target)) {
            const Owned<GtkSelectionData, gtk_selection_data_free> selection(
                gtk_clipboard_wait_for_contents(clipboard, target));
            Selection::Read(selection.get(), data);
        }
    }
    return data.stream;
}

String Clipboard::GetText()
{
    const auto stream = GetData(DataFormats::Text);
    return stream ? stream->ReadToEnd() : String();
}

void Platform::StoreClipboard()
{
    // Without this check getClipboard would open a display just to store nothing.
    if (IsDisplayOpen())
        gtk_clipboard_store(getClipboard());
}

}
