/*
 * Runs GTK's file choosers for opening and saving. Each Show builds one Chooser from the dialog's
 * settings and runs it in a loop: a choice that fails its check brings a warning over the same
 * dialog, which then runs again. An empty list from Run means that the user cancelled, and it ends
 * the loop with false. Paths reach results only once they have passed, and one extension test
 * serves both the filters and the saved name.
 */
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinGUI/Frames/Frame.h"
#include "ZorlinGUI/Native/Gtk/Conversions.h"
#include "ZorlinGUI/Native/Gtk/MessageBox.h"
#include "ZorlinGUI/Native/NativeFileDialog.h"

#include <algorithm>

namespace Zorlin::GUI {

using namespace Gtk;

namespace {

// Letter case is ignored by lowering both sides, and the dot is part of the match: "Talk.PPT" has
// the extension "ppt", a file named just "ppt" does not. "*" accepts every name, even one without
// a dot.
bool hasExtension(StringRef fileName, const String& extension)
{
    return extension == "*" || String(fileName).ToLower().ends_with("." + extension.ToLower());
}

// GTK's own patterns would tell "ppt" from "PPT".
GtkFileFilter* makeFilter(const NativeFileDialog::Filter& source)
{
    using Extensions = List<String>;
    // Without captures, so that it converts to the plain function pointer GTK takes; the patterns
    // come through the data pointer instead.
    const auto matches = [](const GtkFileFilterInfo* file, gpointer extensions) -> gboolean {
        return std::ranges::any_of(*static_cast<Extensions*>(extensions),
            [&](const String& extension) { return hasExtension(file->display_name, extension); });
    };
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, ToValidText(source.description).c_str());
    // The filter gets its own copy of the patterns, deleted along with it. The flag asks GTK to
    // fill in display_name, the one field that the match reads.
    gtk_file_filter_add_custom(filter, GTK_FILE_FILTER_DISPLAY_NAME, matches, new Extensions(source.patterns),
        [](gpointer extensions) { delete static_cast<Extensions*>(extensions); });
    return filter;
}

class Chooser {
public:
    Chooser(const NativeFileDialog& settings, const Frame* owner, GtkFileChooserAction action)
    {
        EnsureDisplay();
        const bool isOpen = action == GTK_FILE_CHOOSER_ACTION_OPEN;
        m_title = settings.title.IsEmpty() ? (isOpen ? "開く" : "名前を付けて保存") : ToValidText(settings.title);
        void* parent = owner && owner->GetNativeWindow() ? owner->GetNativeWindow()->GetHandle() : nullptr;
        m_dialog.reset(gtk_file_chooser_dialog_new(m_title.c_str(), static_cast<GtkWindow*>(parent), action,
            "キャンセル", GTK_RESPONSE_CANCEL, isOpen ? "開く(_O)" : "保存(_S)", GTK_RESPONSE_ACCEPT, nullptr));
        gtk_dialog_set_default_response(GTK_DIALOG(m_dialog.get()), GTK_RESPONSE_ACCEPT);
        gtk_window_set_modal(GTK_WINDOW(m_dialog.get()), TRUE);
        for (const auto& filter : settings.filters)
            gtk_file_chooser_add_filter(Get(), makeFilter(filter));
        // Without a folder GTK shows the recent files, where it mishandles a typed path.
        if (FileSystem::IsDirectory(settings.initialFolder))
            gtk_file_chooser_set_current_folder(Get(), FileSystem::GetAbsolutePath(settings.initialFolder).c_str());
        else
            gtk_file_chooser_set_current_folder(Get(), OwnedText(g_get_current_dir()).get());
    }

    GtkFileChooser* Get() const { return GTK_FILE_CHOOSER(m_dialog.get()); }

    /// Empty when the user cancelled. The dialog stays up, so that it can be run again.
    List<Path> Run() const
    {
        List<Path> paths;
        if (gtk_dialog_run(GTK_DIALOG(m_dialog.get())) != GTK_RESPONSE_ACCEPT)
            return paths;
        // The list and each string in it belong to the caller, so both are freed once the paths
        // are made.
        GSList* names = gtk_file_chooser_get_filenames(Get());
        for (GSList* name = names; name; name = name->next)
            paths.Add(static_cast<const char*>(name->data));
        g_slist_free_full(names, g_free);
        return paths;
    }

    MessageBoxResult Warn(const String& text, MessageBoxButtons buttons) const
    {
        return RunMessageBox(GTK_WINDOW(m_dialog.get()), text, m_title, MessageBoxIcon::Warning, buttons);
    }

private:
    String m_title;
    Owned<GtkWidget, gtk_widget_destroy> m_dialog;
};

// A name that fits any filter stays as it is; otherwise the first pattern of the first filter is
// added, not substituted. With the filters "txt" and "csv", "a.csv" is kept and "a.dat" becomes
// "a.dat.txt". If some filter has "*", nothing is added.
Path withDefaultExtension(const Path& path, const List<NativeFileDialog::Filter>& filters)
{
    if (filters.IsEmpty() || filters.front().patterns.IsEmpty() || filters.front().patterns.front().IsEmpty())
        return path;
    for (const auto& filter : filters) {
        if (std::ranges::any_of(filter.patterns, std::bind_front(hasExtension, path.GetFileName())))
            return path;
    }
    return path.ToString() + "." + filters.front().patterns.front();
}

}

bool NativeOpenFileDialog::Show(const Frame* owner)
{
    const Chooser chooser(*this, owner, GTK_FILE_CHOOSER_ACTION_OPEN);
    gtk_file_chooser_set_select_multiple(chooser.Get(), multiSelect);
    if (const Path preset = initialFolder / defaultFileName; FileSystem::IsFile(preset))
        gtk_file_chooser_set_filename(chooser.Get(), FileSystem::GetAbsolutePath(preset).c_str());

    for (auto paths = chooser.Run(); !paths.IsEmpty(); paths = chooser.Run()) {
        const auto missing = std::ranges::find_if_not(paths, FileSystem::IsFile);
        if (missing == paths.end()) {
            // Appended, so whatever results already holds stays in front.
            results.insert(results.end(), paths.begin(), paths.end());
            return true;
        }
        chooser.Warn(String::Format("{}\nファイルが見つかりません。", missing->GetFileName()), MessageBoxButtons::OK);
    }
    return false;
}

bool NativeSaveFileDialog::Show(const Frame* owner)
{
    const Chooser chooser(*this, owner, GTK_FILE_CHOOSER_ACTION_SAVE);
    gtk_file_chooser_set_current_name(chooser.Get(), ToValidText(defaultFileName).c_str());

    // GTK's own confirmation would look at the name before it has its extension.
    for (auto paths = chooser.Run(); !paths.IsEmpty(); paths = chooser.Run()) {
        const Path path = withDefaultExtension(paths.front(), filters);
        const String question = String::Format("{} は既に存在します。\n上書きしますか?", path.GetFileName());
        // The question is asked only for an existing path, and about the completed name: "a" typed
        // with the filter "txt" asks about "a.txt". Any answer but Yes runs the dialog again.
        if (!FileSystem::Exists(path) || chooser.Warn(question, MessageBoxButtons::YesNo) == MessageBoxResult::Yes) {
            results.Add(path);
            return true;
        }
    }
    return false;
}

}
