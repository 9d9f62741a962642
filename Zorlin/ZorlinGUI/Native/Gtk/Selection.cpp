#include "ZorlinGUI/Native/Gtk/Selection.h"

#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinGUI/Native/Gtk/Conversions.h"

namespace Zorlin::GUI::Gtk::Selection {

namespace {

constexpr std::pair<DropEffects, GdkDragAction> Effects[]{
    {DropEffect::Copy, GDK_ACTION_COPY}, {DropEffect::Move, GDK_ACTION_MOVE}, {DropEffect::Link, GDK_ACTION_LINK}};

void writeFiles(GtkSelectionData* selection, const List<Path>& files)
{
    const Owned<GPtrArray, g_ptr_array_unref> uris(g_ptr_array_new_with_free_func(g_free));
    for (const Path& path : files) {
        const Owned<GFile> file(g_file_new_for_path(path.c_str()));
        g_ptr_array_add(uris.get(), g_file_get_uri(file.get()));
    }
    g_ptr_array_add(uris.get(), nullptr);
    gtk_selection_data_set_uris(selection, reinterpret_cast<gchar**>(uris->pdata));
}

List<Path> readFiles(const GtkSelectionData* selection)
{
    List<Path> files;
    const Owned<gchar*, g_strfreev> uris(gtk_selection_data_get_uris(selection));
    for (gchar** uri = uris.get(); uri && *uri; ++uri) {
        if (const OwnedText path{g_filename_from_uri(*uri, nullptr, nullptr)})
            files.Add(path.get());
    }
    return files;
}

}

TargetList MakeTargets(const List<DataFormat>& formats)
{
    TargetList targets(gtk_target_list_new(nullptr, 0));
    for (const DataFormat format : formats) {
        if (format == DataFormats::Text)
            gtk_target_list_add_text_targets(targets.get(), format);
        else if (format == DataFormats::Files)
            gtk_target_list_add_uri_targets(targets.get(), format);
        else if (const String name = DataFormats::GetName(format); !name.IsEmpty())
            gtk_target_list_add(targets.get(), gdk_atom_intern(name.c_str(), FALSE), 0, format);
        else
            Logger::Error(String::Format("the data format {} is not registered", format));
    }
    return targets;
}

TargetList MakeTargets(const List<Ptr<DropData>>& items)
{
    List<DataFormat> formats;
    for (const auto& item : items)
        formats.Add(item->format);
    return MakeTargets(formats);
}

DataFormat ToFormat(GdkAtom target)
{
    if (gtk_targets_include_uri(&target, 1))
        return DataFormats::Files;
    if (gtk_targets_include_text(&target, 1))
        return DataFormats::Text;
    return DataFormats::Register(OwnedText(gdk_atom_name(target)).get());
}

void Write(GtkSelectionData* selection, const List<Ptr<DropData>>& items, DataFormat format)
{
    constexpr int BitsPerUnit = 8;
    for (const auto& item : items) {
        if (item->format != format)
            continue;
        const String bytes = item->GetBytes();
        if (format == DataFormats::Files) {
            writeFiles(selection, item->files);
        } else if (format == DataFormats::Text) {
            gtk_selection_data_set_text(selection, ToValidText(bytes).c_str(), -1);
        } else {
            gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), BitsPerUnit,
                reinterpret_cast<const guchar*>(bytes.data()), static_cast<gint>(bytes.size()));
        }
    }
}

void Read(const GtkSelectionData* selection, DropData& data)
{
    if (!selection || gtk_selection_data_get_length(selection) < 0)
        return;
    if (data.format == DataFormats::Files) {
        data.files = readFiles(selection);
    } else if (data.format == DataFormats::Text) {
        if (const OwnedText text{reinterpret_cast<gchar*>(gtk_selection_data_get_text(selection))})
            data.SetText(text.get());
    } else {
        data.SetData(gtk_selection_data_get_data(selection), gtk_selection_data_get_length(selection));
    }
}

GdkDragAction ToActions(DropEffects effects)
{
    int actions = 0;
    for (const auto& [effect, action] : Effects)
        actions |= effects & effect ? action : 0;
    return static_cast<GdkDragAction>(actions);
}

DropEffects ToEffects(GdkDragAction actions)
{
    DropEffects effects = DropEffect::None;
    for (const auto& [effect, action] : Effects)
        effects |= actions & action ? effect : DropEffect::None;
    return effects;
}

}
