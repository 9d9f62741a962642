#pragma once

#include "ZorlinGUI/Native/Gtk/GtkRuntime.h"
#include "ZorlinGUI/Native/NativeWindow.h"

#include <optional>

namespace Zorlin::GUI::Gtk {

/// Turns a window's keys and its input method's signals into its key, text and composition events.
class KeyboardInput {
public:
    explicit KeyboardInput(NativeWindow& window)
        : m_window(window)
    {
    }

    void Attach(GtkWidget* canvas);
    void Detach();

    void EnableTextInput(bool enabled);
    /// GTK cannot switch an input method's mode, so a closed one is simply bypassed.
    bool IsIMEOpen() const { return m_textInputEnabled && m_imeOpen; }
    void SetIMEOpen(bool open);
    void SetCaret(const RectI& caret);
    /// Has the input method commit or drop what it is composing.
    void EndComposition();

private:
    bool onKey(GdkEventKey* event);
    bool onFocusChange(GdkEventFocus* event);
    void onCommit(const gchar* text);
    void onPreeditChanged();

    void updateContext();
    std::optional<String> filterKey(GdkEventKey& event);
    bool isShortcutKey(const GdkEventKey& event);
    static bool hasCommandModifier(const GdkEventKey& event);
    void watchCommandKey(const GdkEventKey& event);
    static gboolean checkCommandKey(gpointer data);
    void finishCommandKey();
    bool endCommandKeyWatch();
    void dropComposition();
    void installSnooper();
    void removeSnooper();
    static gint snoopKey(GtkWidget* grabWidget, GdkEventKey* event, gpointer data);
    void raiseKey(const GdkEventKey& event);
    void raiseText(const String& text);
    void clearComposition();
    void leaveComposition();

    NativeWindow& m_window;
    GtkWidget* m_canvas = nullptr;
    Owned<GtkIMContext> m_context;
    Owned<GtkIMContext> m_spareContext;
    GdkRectangle m_caret{0, 0, 0, 32};
    bool m_textInputEnabled = false;
    bool m_imeOpen = true;
    bool m_hasFocus = false;
    bool m_contextIsActive = false;
    bool m_isComposing = false;
    guint m_snooper = 0;
    /// A key with Ctrl or Alt held that the input method's snooper has been given, and what that made of it.
    enum class CommandKey { None, Watching, Composed };
    CommandKey m_commandKey = CommandKey::None;
    GdkEventKey m_watchedKey{};
    guint m_commandKeyCheck = 0;
    String* m_typedText = nullptr; ///< Collects what a key commits outside a composition, while it is being filtered.
};

}
