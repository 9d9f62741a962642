#include "ZorlinGUI/Native/Gtk/KeyboardInput.h"

#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinGUI/Native/Gtk/Conversions.h"
#include "ZorlinGUI/Native/Gtk/KeyCodes.h"
#include "ZorlinGUI/Native/Gtk/Preedit.h"

namespace Zorlin::GUI::Gtk {

namespace {

// What the key types without an input method.
String getPlainText(const GdkEventKey& event)
{
    switch (event.keyval) {
    case GDK_KEY_BackSpace:
        return "\b";
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:
        return "\t";
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
        return "\r";
    default:
        const char32_t character = gdk_keyval_to_unicode(event.keyval);
        return g_unichar_iscntrl(character) ? String() : String::FromUtf32({&character, 1});
    }
}

}

void KeyboardInput::Attach(GtkWidget* canvas)
{
    m_canvas = canvas;
    gtk_widget_set_can_focus(canvas, TRUE);
    gtk_widget_add_events(canvas, GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK);
    Connect<&KeyboardInput::onKey>(canvas, "key-press-event", this);
    Connect<&KeyboardInput::onKey>(canvas, "key-release-event", this);
    Connect<&KeyboardInput::onFocusChange>(canvas, "focus-in-event", this);
    Connect<&KeyboardInput::onFocusChange>(canvas, "focus-out-event", this);
}

void KeyboardInput::Detach()
{
    g_signal_handlers_disconnect_by_data(std::exchange(m_canvas, nullptr), this);
    if (const guint check = std::exchange(m_commandKeyCheck, 0))
        g_source_remove(check);
    m_commandKey = CommandKey::None;
    if (const auto spare = std::move(m_spareContext))
        gtk_im_context_set_client_window(spare.get(), nullptr);
    if (const auto context = std::move(m_context)) {
        g_signal_handlers_disconnect_by_data(context.get(), this);
        gtk_im_context_focus_out(context.get());
        gtk_im_context_set_client_window(context.get(), nullptr);
    }
    removeSnooper();
    m_textInputEnabled = m_hasFocus = m_contextIsActive = m_isComposing = false;
}

void KeyboardInput::EnableTextInput(bool enabled)
{
    m_textInputEnabled = enabled && m_canvas;
    updateContext();
}

void KeyboardInput::SetIMEOpen(bool open)
{
    m_imeOpen = open;
    updateContext();
}

void KeyboardInput::SetCaret(const RectI& caret)
{
    m_caret = {caret.x, caret.y, caret.width, caret.height};
    if (m_context)
        gtk_im_context_set_cursor_location(m_context.get(), &m_caret);
}

void KeyboardInput::updateContext()
{
    const bool isActive = IsIMEOpen() && m_hasFocus;
    if (std::exchange(m_contextIsActive, isActive) == isActive)
        return;
    if (!isActive) {
        removeSnooper();
        gtk_im_context_focus_out(m_context.get());
        EndComposition();
        return;
    }
    if (!m_context) {
        m_context.reset(gtk_im_multicontext_new());
        gtk_im_context_set_client_window(m_context.get(), gtk_widget_get_window(m_canvas));
        Connect<&KeyboardInput::onCommit>(m_context.get(), "commit", this);
        Connect<&KeyboardInput::onPreeditChanged>(m_context.get(), "preedit-changed", this);
    }
    gtk_im_context_focus_in(m_context.get());
    gtk_im_context_set_cursor_location(m_context.get(), &m_caret);
    installSnooper();
}

// An input method may watch keys through a snooper of its own, installed when its context gets the focus, which sees
// them before any window does. The snooper installed last runs first, so this one comes after the context's.
void KeyboardInput::installSnooper()
{
    removeSnooper();
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    m_snooper = gtk_key_snooper_install(&KeyboardInput::snoopKey, this);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

void KeyboardInput::removeSnooper()
{
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    if (const guint snooper = std::exchange(m_snooper, 0))
        gtk_key_snooper_remove(snooper);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

gint KeyboardInput::snoopKey(GtkWidget*, GdkEventKey* event, gpointer data)
{
    auto& self = *static_cast<KeyboardInput*>(data);
    const bool isOurs = event->window
        && gdk_window_get_toplevel(event->window) == gdk_window_get_toplevel(gtk_widget_get_window(self.m_canvas));
    if (!isOurs)
        return FALSE;
    gboolean isTaken = FALSE;
    GuardCallback([&] {
        if (self.isShortcutKey(*event)) {
            isTaken = TRUE;
            const Ptr<NativeWindow> keepAlive(&self.m_window);
            if (self.m_window.IsEnabled())
                self.raiseKey(*event);
        } else {
            self.watchCommandKey(*event);
        }
    });
    return isTaken;
}

// Some input methods read the letter of a key with Ctrl or Alt held and start composing it, where the key was meant as
// a command. Their snooper gets the key next, so what it does is seen only afterwards: a composition that the key
// opened is dropped and the key goes on without text. Keys that the input method uses by themselves, such as one
// that switches it on or off, open no composition and so stay its own.
void KeyboardInput::watchCommandKey(const GdkEventKey& event)
{
    if (m_isComposing || event.type != GDK_KEY_PRESS || event.is_modifier || !hasCommandModifier(event))
        return;
    finishCommandKey();
    m_commandKey = CommandKey::Watching;
    m_watchedKey = event;
    m_watchedKey.window = nullptr;
    m_watchedKey.string = nullptr;
    m_commandKeyCheck = g_idle_add_full(G_PRIORITY_HIGH, &KeyboardInput::checkCommandKey, this, nullptr);
}

gboolean KeyboardInput::checkCommandKey(gpointer data)
{
    auto& self = *static_cast<KeyboardInput*>(data);
    self.m_commandKeyCheck = 0;
    GuardCallback([&] { self.finishCommandKey(); });
    return G_SOURCE_REMOVE;
}

// A watched key that the input method composed goes on as a key without text.
void KeyboardInput::finishCommandKey()
{
    const Ptr<NativeWindow> keepAlive(&m_window);
    if (endCommandKeyWatch() && m_window.IsEnabled())
        raiseKey(m_watchedKey);
}

// Returns whether the watched key opened a composition, which is then dropped.
bool KeyboardInput::endCommandKeyWatch()
{
    if (const guint check = std::exchange(m_commandKeyCheck, 0))
        g_source_remove(check);
    // What the input method signals meanwhile is still kept from the window.
    if (m_commandKey == CommandKey::Composed)
        dropComposition();
    return std::exchange(m_commandKey, CommandKey::None) == CommandKey::Composed;
}

// Some input methods keep their composition through a reset while their context has the focus, so a spare context
// holds it meanwhile. Getting the focus back installs the input method's snooper again, in front of ours.
void KeyboardInput::dropComposition()
{
    if (!m_spareContext) {
        m_spareContext.reset(gtk_im_multicontext_new());
        gtk_im_context_set_client_window(m_spareContext.get(), gtk_widget_get_window(m_canvas));
    }
    gtk_im_context_focus_in(m_spareContext.get());
    gtk_im_context_reset(m_context.get());
    gtk_im_context_focus_out(m_spareContext.get());
    if (m_contextIsActive) {
        gtk_im_context_focus_in(m_context.get());
        installSnooper();
    }
}

void KeyboardInput::EndComposition()
{
    if (!m_isComposing)
        return;
    gtk_im_context_reset(m_context.get());
    leaveComposition();
}

bool KeyboardInput::onFocusChange(GdkEventFocus* event)
{
    const Ptr<NativeWindow> keepAlive(&m_window);
    m_hasFocus = event->in;
    updateContext();
    (event->in ? m_window.GotFocus : m_window.LostFocus)();
    return true;
}

bool KeyboardInput::onKey(GdkEventKey* event)
{
    const Ptr<NativeWindow> keepAlive(&m_window);
    // The input method has passed the watched key on.
    const bool wasComposed = event->type == GDK_KEY_PRESS && endCommandKeyWatch();
    if (!m_window.IsEnabled())
        return true;
    if (wasComposed) {
        raiseKey(*event);
        return true;
    }
    const std::optional<String> text = filterKey(*event);
    if (!text)
        return true;
    raiseKey(*event);
    if (event->type == GDK_KEY_PRESS && !hasCommandModifier(*event))
        raiseText(*text);
    // Also when unhandled: GTK would move its own focus on Tab and the arrow keys.
    return true;
}

// The text that the key types, which may be empty; nothing when the input method has taken the key.
std::optional<String> KeyboardInput::filterKey(GdkEventKey& event)
{
    if (!m_contextIsActive)
        return getPlainText(event);

    // Input methods commit ordinary characters too, and those keys are still to be reported.
    String typed;
    m_typedText = m_isComposing ? nullptr : &typed;
    const ScopeGuard endCollecting([this] { m_typedText = nullptr; });
    const Owned<GtkIMContext> context(g_object_ref(m_context.get()));
    const bool isTaken = gtk_im_context_filter_keypress(context.get(), &event);

    if (!typed.IsEmpty())
        return typed;
    if (isTaken || m_isComposing)
        return std::nullopt;
    return getPlainText(event);
}

// Shortcuts come first, as in GTK's windows, where accelerators precede the focus widget and so its input method. A
// composition keeps every key, and the keys that the input method uses by themselves stay its own.
bool KeyboardInput::isShortcutKey(const GdkEventKey& event)
{
    const auto key = ToVirtualKey(event);
    if (m_isComposing || event.type != GDK_KEY_PRESS || !hasCommandModifier(event) || !key)
        return false;
    KeyEventArg arg{.key = *key};
    ReadModifiers(arg, event.state);
    m_window.ShortcutKeyQuery(arg);
    return arg.handled;
}

bool KeyboardInput::hasCommandModifier(const GdkEventKey& event)
{
    return event.state & (GDK_CONTROL_MASK | GDK_MOD1_MASK);
}

void KeyboardInput::raiseKey(const GdkEventKey& event)
{
    const auto key = ToVirtualKey(event);
    if (!key)
        return;
    const bool isPress = event.type == GDK_KEY_PRESS;
    KeyEventArg arg{.key = *key};
    ReadModifiers(arg, event.state);
    // GDK gives the state before the event.
    if (*key == VirtualKey::Shift)
        arg.shift = isPress;
    else if (*key == VirtualKey::Ctrl)
        arg.ctrl = isPress;
    else if (*key == VirtualKey::Alt)
        arg.alt = isPress;
    (isPress ? m_window.KeyDown : m_window.KeyUp)(arg);
}

void KeyboardInput::raiseText(const String& text)
{
    // The key's own handlers may have closed the window, or opened a dialog over it.
    InputTextEventArg event{text};
    if (!text.IsEmpty() && m_window.IsEnabled())
        m_window.InputText(event);
}

void KeyboardInput::onCommit(const gchar* text)
{
    const Ptr<NativeWindow> keepAlive(&m_window);
    // There is no text with Ctrl or Alt held.
    if (m_commandKey != CommandKey::None)
        return;
    if (m_typedText) {
        *m_typedText += text;
        return;
    }
    clearComposition();
    raiseText(text);
    if (m_isComposing)
        m_window.CompositionStart();
}

void KeyboardInput::onPreeditChanged()
{
    const Ptr<NativeWindow> keepAlive(&m_window);
    CompositionTextEventArg event = ReadPreedit(m_context.get());
    if (m_commandKey != CommandKey::None) {
        if (!event.segments.IsEmpty())
            m_commandKey = CommandKey::Composed;
        return;
    }
    if (event.segments.IsEmpty()) {
        leaveComposition();
        return;
    }
    // The key is part of a composition after all, so what it committed comes first.
    if (String* typed = std::exchange(m_typedText, nullptr))
        raiseText(std::exchange(*typed, {}));
    if (!std::exchange(m_isComposing, true))
        m_window.CompositionStart();
    m_window.CompositionText(event);
}

void KeyboardInput::clearComposition()
{
    CompositionTextEventArg empty;
    m_window.CompositionText(empty);
}

void KeyboardInput::leaveComposition()
{
    if (!std::exchange(m_isComposing, false))
        return;
    clearComposition();
    m_window.CompositionEnd();
}

}
