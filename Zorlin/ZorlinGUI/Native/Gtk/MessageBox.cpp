#include "ZorlinGUI/Native/Gtk/MessageBox.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinGUI/Native/Gtk/Conversions.h"
#include "ZorlinGUI/Native/Gtk/WindowManager.h"
#include "ZorlinGUI/Native/NativeWindow.h"
#include "ZorlinGUI/Native/Platform.h"
#include "ZorlinGUI/Native/WindowGeometry.h"

#include <optional>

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

GtkWidget* makeLabel(std::string_view text)
{
    // In the font's average widths of a Latin letter; a Japanese character takes nearly two.
    constexpr int MaxLineCharacters = 80;
    GtkLabel* label = GTK_LABEL(gtk_label_new(Gtk::ToValidText(text).c_str()));
    gtk_label_set_line_wrap(label, TRUE);
    gtk_label_set_line_wrap_mode(label, PANGO_WRAP_WORD_CHAR);
    gtk_label_set_max_width_chars(label, MaxLineCharacters);
    gtk_label_set_xalign(label, 0);
    return GTK_WIDGET(label);
}

// The first line says what happened. What follows it, the detail, stands a little apart, so that it cannot be taken
// for the rest of a first line that had to wrap.
GtkWidget* makeText(StringRef text)
{
    constexpr int DetailGap = 8;
    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, DetailGap);
    gtk_widget_set_valign(column, GTK_ALIGN_CENTER);
    const std::size_t lineEnd = text.find('\n');
    std::string_view message = text.substr(0, lineEnd);
    if (message.ends_with('\r'))
        message.remove_suffix(1);
    gtk_container_add(GTK_CONTAINER(column), makeLabel(message));
    if (lineEnd != StringRef::npos)
        gtk_container_add(GTK_CONTAINER(column), makeLabel(text.substr(lineEnd + 1)));
    return column;
}

// GtkMessageDialog shows neither a title nor an icon, so the box is put together here.
GtkWidget* makeContent(StringRef text, MessageBoxIcon icon)
{
    constexpr int Spacing = 16;
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, Spacing);
    gtk_container_set_border_width(GTK_CONTAINER(row), Spacing);
    if (const char* iconName = getIconName(icon))
        gtk_container_add(GTK_CONTAINER(row), gtk_image_new_from_icon_name(iconName, GTK_ICON_SIZE_DIALOG));
    gtk_container_add(GTK_CONTAINER(row), makeText(text));
    gtk_widget_show_all(row);
    return row;
}

// A box that names no owner is still about what the user works in, so it goes over that.
GtkWindow* findActiveWindow()
{
    const Gtk::Owned<GList, g_list_free> windows(gtk_window_list_toplevels());
    for (const GList* item = windows.get(); item; item = item->next) {
        if (gtk_window_is_active(GTK_WINDOW(item->data)))
            return GTK_WINDOW(item->data);
    }
    return nullptr;
}

// With its title bar and border, in screen pixels; nothing for a window that is not on the screen.
std::optional<RectI> getFrameBounds(GtkWindow* window)
{
    GdkWindow* gdkWindow = window ? gtk_widget_get_window(GTK_WIDGET(window)) : nullptr;
    if (!gdkWindow || !gdk_window_is_visible(gdkWindow))
        return std::nullopt;
    GdkRectangle frame;
    gdk_window_get_frame_extents(gdkWindow, &frame);
    return RectI{frame.x, frame.y, frame.width, frame.height};
}

// GTK centres a box's inside, not its frame, and by the size that it has last heard of the owner, which is wrong
// for an owner that has just opened. So the frame is centred here, over the window or else in the screen's middle.
void placeBox(GtkWindow* box, GtkWindow* owner)
{
    gtk_widget_realize(GTK_WIDGET(box));
    const auto border = Gtk::WindowManager::RequestBorder(gtk_widget_get_window(GTK_WIDGET(box)));
    SizeI size;
    gtk_window_get_size(box, &size.width, &size.height);
    auto area = getFrameBounds(owner ? owner : findActiveWindow());
    if (!area)
        area = Gtk::WindowManager::GetPrimaryWorkArea();
    if (!area) {
        gtk_window_set_position(box, GTK_WIN_POS_CENTER);
        return;
    }
    RectI bounds = CenterOver(border.Around(RectI::FromSize(size)).Size(), *area);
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
    placeBox(window, owner);

    int response = 0;
    do {
        response = gtk_dialog_run(dialog);
    } while (response == GTK_RESPONSE_DELETE_EVENT && !canDismiss);
    if (response == GTK_RESPONSE_DELETE_EVENT)
        return answers.back();
    return response >= 0 ? static_cast<Result>(response) : Result::Other;
}

}
