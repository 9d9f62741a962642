/*
 * Answers GTK's dialogs from a timer that keeps ticking while a dialog blocks its opener. Each
 * poll either moves the current dialog along or looks for a new one, records its texts and pairs
 * it with the front of the answer queue. An OpenDialog then holds it until its response signal
 * arrives, which for a file dialog can take many polls.
 */
#include "Tests/Support/Gui/NativeDialogs.h"

#include "ZorlinCore/Files/Path.h"
#include "ZorlinGUI/Native/Gtk/GtkRuntime.h"

#include <gtest/gtest.h>

namespace Testing {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr int PollIntervalMs = 25;
// Both keys are flags stored on the dialog itself: any non-null value counts as set, and they
// vanish with the widget, so a later dialog starts unmarked.
constexpr const char* WatchedKey = "test-watched";
constexpr const char* DrawnKey = "test-drawn";

gboolean markDrawn(GtkWidget* widget, cairo_t*, gpointer)
{
    // Returning FALSE lets the drawing signal carry on to other handlers.
    g_object_set_data(G_OBJECT(widget), DrawnKey, widget);
    return FALSE;
}

// Placed and drawn. The window manager maps a window only once it has placed it.
bool isOnScreen(GtkWidget* dialog)
{
    // The first poll of a dialog hooks its drawing once; later polls find the key and only check
    // the result.
    if (!g_object_get_data(G_OBJECT(dialog), WatchedKey)) {
        g_object_set_data(G_OBJECT(dialog), WatchedKey, dialog);
        g_signal_connect_after(dialog, "draw", G_CALLBACK(markDrawn), nullptr);
        // It may have been drawn already.
        gtk_widget_queue_draw(dialog);
    }
    GdkWindow* window = gtk_widget_get_window(dialog);
    return g_object_get_data(G_OBJECT(dialog), DrawnKey) && window && gdk_window_is_viewable(window);
}

// A message box shows its first line and the rest in labels of their own.
void collectText(GtkWidget* widget, gpointer text)
{
    // Labels reading "Delete?" and "It cannot be undone." become "Delete?\r\nIt cannot be undone."
    // Buttons are not entered, which keeps their captions out.
    String& collected = *static_cast<String*>(text);
    if (GTK_IS_LABEL(widget)) {
        if (!collected.IsEmpty())
            collected += "\r\n";
        collected += gtk_label_get_text(GTK_LABEL(widget));
    } else if (GTK_IS_CONTAINER(widget) && !GTK_IS_BUTTON(widget))
        gtk_container_foreach(GTK_CONTAINER(widget), collectText, text);
}

bool isSaveDialog(GtkWidget* dialog)
{
    return GTK_IS_FILE_CHOOSER(dialog)
        && gtk_file_chooser_get_action(GTK_FILE_CHOOSER(dialog)) == GTK_FILE_CHOOSER_ACTION_SAVE;
}

// A dialog for opening files has no text of its own to report, so its text stays empty.
NativeDialogs::Seen describe(GtkWidget* dialog)
{
    NativeDialogs::Seen seen{gtk_window_get_title(GTK_WINDOW(dialog))};
    if (isSaveDialog(dialog))
        seen.text = Gtk::OwnedText(gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(dialog))).get();
    else if (!GTK_IS_FILE_CHOOSER(dialog))
        collectText(dialog, &seen.text);
    return seen;
}

}

// A dialog that is being answered. A file dialog takes several turns, because it reads its folder in the background.
class NativeDialogs::OpenDialog {
public:
    // The extra reference keeps the widget valid even after its opener has destroyed it.
    OpenDialog(GtkWidget* dialog, Answer answer)
        : m_dialog(g_object_ref(dialog))
        , m_answer(std::move(answer))
    {
        Gtk::Connect<&OpenDialog::onResponse>(dialog, "response", this);
    }

    // The signal handler carries a pointer to this object, so it must not outlive it.
    ~OpenDialog() { g_signal_handlers_disconnect_by_data(m_dialog.get(), this); }

    bool IsAnswered() const { return m_isAnswered; }

    // Called on each poll until a response is seen. A message box gets its result at once; a file
    // dialog is cancelled for an empty path, or accepted once choose finds the file selected.
    void Advance()
    {
        GtkDialog* dialog = GTK_DIALOG(m_dialog.get());
        if (m_answer.result)
            gtk_dialog_response(dialog, static_cast<int>(*m_answer.result));
        else if (m_answer.path.IsEmpty())
            gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
        else if (choose(GTK_FILE_CHOOSER(dialog)))
            gtk_dialog_response(dialog, GTK_RESPONSE_ACCEPT);
    }

private:
    // True only when the chooser itself reports the wanted file, since a selection takes effect
    // after the folder has loaded. Attempts fall on turns 0, 20, 40 and so on, half a second apart
    // at 25 ms per poll.
    bool choose(GtkFileChooser* chooser)
    {
        constexpr int TurnsPerAttempt = 20;
        const Path path = m_answer.path;
        if (Path(Gtk::OwnedText(gtk_file_chooser_get_filename(chooser)).get()) == path)
            return true;
        if (m_turns++ % TurnsPerAttempt != 0)
            return false;
        // The file to save may not exist yet and so cannot be selected; its folder and name are
        // set separately.
        if (isSaveDialog(m_dialog.get())) {
            gtk_file_chooser_set_current_folder(chooser, path.GetParent().c_str());
            gtk_file_chooser_set_current_name(chooser, path.GetFileName().c_str());
        } else {
            gtk_file_chooser_set_filename(chooser, path.c_str());
        }
        return false;
    }

    void onResponse(gint) { m_isAnswered = true; }

    Gtk::Owned<GtkWidget> m_dialog;
    Answer m_answer;
    int m_turns = 0;
    bool m_isAnswered = false;
};

// The timer is the last member, so what poll uses is constructed before it can tick.
NativeDialogs::NativeDialogs()
    : m_timer([this](UITimer&) { poll(); }, PollIntervalMs)
{
}

NativeDialogs::~NativeDialogs()
{
    m_timer.Stop();
}

void NativeDialogs::AnswerMessageBox(MessageBoxResult result, Look look)
{
    m_answers.push_back({result, {}, std::move(look)});
}

void NativeDialogs::ChooseFile(const String& path)
{
    m_answers.push_back({.path = path});
}

void NativeDialogs::CancelFileDialog()
{
    // Neither a result nor a path: poll matches this with a file dialog, and Advance cancels it.
    m_answers.emplace_back();
}

void NativeDialogs::poll()
{
    if (m_open && !m_open->IsAnswered()) {
        m_open->Advance();
        return;
    }
    m_open.reset();
    // A running dialog holds GTK's grab.
    GtkWidget* dialog = Gtk::IsDisplayOpen() ? gtk_grab_get_current() : nullptr;
    if (!dialog || !GTK_IS_DIALOG(dialog))
        return;
    const bool isFileDialog = GTK_IS_FILE_CHOOSER(dialog);
    if (!isFileDialog && !isOnScreen(dialog))
        return;

    m_seen.push_back(describe(dialog));
    Answer answer{isFileDialog ? std::nullopt : std::optional(MessageBoxResult::Cancel)};
    // The kinds must match: an answer with a result fits a message box, one without fits a file
    // dialog. On a mismatch the answer stays queued, and the default one dismisses the dialog so
    // that the test is not left blocked.
    if (m_answers.empty() || m_answers.front().result.has_value() == isFileDialog) {
        ADD_FAILURE() << "Unexpected dialog \"" << m_seen.back().title.c_str() << "\": " << m_seen.back().text.c_str();
    } else {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    if (answer.look) {
        // The dialog's drawing must have reached the server before the look reads the screen. The
        // frame extents include the window manager's border and title bar.
        gdk_display_sync(gdk_display_get_default());
        GdkRectangle frame;
        gdk_window_get_frame_extents(gtk_widget_get_window(dialog), &frame);
        answer.look({frame.x, frame.y, frame.width, frame.height});
    }
    m_open = std::make_unique<OpenDialog>(dialog, std::move(answer));
    m_open->Advance();
}

}
