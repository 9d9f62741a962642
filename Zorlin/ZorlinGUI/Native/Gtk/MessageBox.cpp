#include "ZorlinGUI/Native/Gtk/MessageBox.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinGUI/Native/Gtk/Conversions.h"
#include "ZorlinGUI/Native/Gtk/WindowManager.h"
#include "ZorlinGUI/Native/NativeWindow.h"
#include "ZorlinGUI/Native/Platform.h"
#include "ZorlinGUI/Native/WindowGeometry.h"

namespace Zorlin::GUI {

namespace {

using Result = MessageBoxResult;

constexpr int BorderWidth = 6;

// The first one is the default.
List<Result> getAnswers(MessageBoxButtons buttons)
{
    switch (buttons) {
    case MessageBoxButtons::OKCancel:
        return {Result::OK, Result::Cancel};
    case MessageBoxButtons::YesNo:
        return {Result::Yes, Result::No};
    case MessageBoxButtons::YesNoCancel:
        return {Result::Yes, Result::No, Result::Cancel};
    default:
        return {Result::OK};
    }
}

const char* getLabel(Result answer)
{
    switch (answer) {
    case Result::Yes:
        return "はい(_Y)";
    case Result::No:
        return "いいえ(_N)";
    case Result::Cancel:
        return "キャンセル";
    default:
        return "OK";
    }
}

const char* getIconName(MessageBoxIcon icon)
{
    switch (icon) {
    case MessageBoxIcon::None:
        return nullptr;
    case MessageBoxIcon::Warning:
        return "dialog-warning";
    case MessageBoxIcon::Question:
        return "dialog-question";
    case MessageBoxIcon::Error:
        return "dialog-error";
    default:
        return "dialog-information";
    }
}

// GtkMessageDialog shows neither a title nor an icon, so the box is put together here.
GtkWidget* makeContent(StringRef text, MessageBoxIcon icon)
{
    constexpr int Spacing = 16;
    constexpr int MaxLineCharacters = 70;
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, Spacing);
    gtk_container_set_border_width(GTK_CONTAINER(row), Spacing);
    if (const char* iconName = getIconName(icon))
        gtk_container_add(GTK_CONTAINER(row), gtk_image_new_from_icon_name(iconName, GTK_ICON_SIZE_DIALOG));

    GtkLabel* label = GTK_LABEL(gtk_label_new(Gtk::ToValidText(text).c_str()));
    gtk_label_set_line_wrap(label, TRUE);
    gtk_label_set_line_wrap_mode(label, PANGO_WRAP_WORD_CHAR);
    gtk_label_set_max_width_chars(label, MaxLineCharacters);
    gtk_container_add(GTK_CONTAINER(row), GTK_WIDGET(label));
    gtk_widget_show_all(row);
    return row;
}

// GTK's own centring goes by the size that it has last heard of, which is wrong for an owner that has just opened.
void centerOverOwner(GtkWindow* box, GtkWindow* owner)
{
    GdkWindow* ownerWindow = owner ? gtk_widget_get_window(GTK_WIDGET(owner)) : nullptr;
    if (!ownerWindow) {
        gtk_window_set_position(box, GTK_WIN_POS_CENTER);
        return;
    }
    GdkRectangle area;
    gdk_window_get_frame_extents(ownerWindow, &area);
    SizeI size;
    gtk_window_get_size(box, &size.width, &size.height);
    RectI bounds = CenterOver(size, {area.x, area.y, area.width, area.height});
    if (const auto workArea = Gtk::WindowManager::GetNearestWorkArea(bounds))
        bounds = MoveInside(bounds, *workArea);
    gtk_window_set_position(box, GTK_WIN_POS_NONE);
    gtk_window_move(box, bounds.x, bounds.y);
}

}

MessageBoxResult Platform::ShowMessageBox(
    const NativeWindow* owner, StringRef text, StringRef caption, MessageBoxIcon icon, MessageBoxButtons buttons)
{
    try {
        Gtk::EnsureDisplay();
    } catch (const InvalidOperationException&) {
        Logger::Error(text);
        return Result::Other;
    }
    auto* window = static_cast<GtkWindow*>(owner ? owner->GetHandle() : nullptr);
    return Gtk::RunMessageBox(window, text, caption, icon, buttons);
}

MessageBoxResult Gtk::RunMessageBox(
    GtkWindow* owner, StringRef text, StringRef caption, MessageBoxIcon icon, MessageBoxButtons buttons)
{
    const List<Result> answers = getAnswers(buttons);
    const bool canDismiss = buttons != MessageBoxButtons::YesNo;

    const Gtk::Owned<GtkWidget, gtk_widget_destroy> box(gtk_dialog_new());
    GtkWindow* window = GTK_WINDOW(box.get());
    GtkDialog* dialog = GTK_DIALOG(box.get());
    gtk_window_set_title(window, Gtk::ToValidText(caption).c_str());
    gtk_window_set_resizable(window, FALSE);
    gtk_container_set_border_width(GTK_CONTAINER(window), BorderWidth);
    gtk_window_set_deletable(window, canDismiss);
    gtk_window_set_transient_for(window, owner);
    gtk_container_add(GTK_CONTAINER(gtk_dialog_get_content_area(dialog)), makeContent(text, icon));
    for (const Result answer : answers)
        gtk_dialog_add_button(dialog, getLabel(answer), static_cast<int>(answer));
    gtk_dialog_set_default_response(dialog, static_cast<int>(answers.front()));
    centerOverOwner(window, owner);

    int response = 0;
    do {
        response = gtk_dialog_run(dialog);
    } while (response == GTK_RESPONSE_DELETE_EVENT && !canDismiss);
    if (response == GTK_RESPONSE_DELETE_EVENT)
        return answers.back();
    return response >= 0 ? static_cast<Result>(response) : Result::Other;
}

}
