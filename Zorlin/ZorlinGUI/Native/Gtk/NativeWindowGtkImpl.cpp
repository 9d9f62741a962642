// The life, ownership and state of a window. Its geometry and painting are in NativeWindowGtkGeometry.cpp.

#include "ZorlinGUI/Native/Gtk/NativeWindowGtkImpl.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinGUI/Frames/GUIManager.h"
#include "ZorlinGUI/Native/Gtk/Conversions.h"
#include "ZorlinGUI/Native/Gtk/DragSource.h"
#include "ZorlinGUI/Native/Platform.h"

#include <ranges>

namespace Zorlin::GUI {

namespace {

// Applied when a title is read, not when it is set.
constexpr std::size_t MaxTitleUnits = 511;

// In the order of their creation. The list keeps an object alive as long as it has a window.
List<Ptr<Gtk::NativeWindowGtkImpl>> openWindows;

const char* getRole(WindowKind kind)
{
    if (kind == WindowKind::Popup)
        return "ZorlinPopup";
    return kind == WindowKind::Layered ? "ZorlinLayeredWindow" : "ZorlinWindow";
}

}

Ptr<NativeWindow> CreateNativeWindow()
{
    // The object has no GTK window until Create, and enters openWindows only there.
    return MakePtr<Gtk::NativeWindowGtkImpl>();
}

bool Platform::HasOpenWindows()
{
    // Hidden windows count too: a window is listed from Create until releaseWidgets.
    return !openWindows.IsEmpty();
}

std::optional<RectI> Platform::GetPrimaryWorkArea()
{
    // May be called before there is a window, so the display is opened here.
    Gtk::EnsureDisplay();
    return Gtk::WindowManager::GetPrimaryWorkArea();
}

float Platform::GetDisplayScale()
{
    Gtk::EnsureDisplay();
    return Gtk::GetDisplayDpi() / DefaultDpi;
}

bool Platform::CanBlendWindows()
{
    Gtk::EnsureDisplay();
    // Asked anew on each call, as a compositor can start or stop while the program runs.
    return gdk_screen_is_composited(gdk_screen_get_default());
}

}

namespace Zorlin::GUI::Gtk {

// True means that the window was created, not that it still exists, since a handler may have
// destroyed it before the return.
bool NativeWindowGtkImpl::Create(const CreateParams& params)
{
    if (IsCreated())
        return false;
    EnsureDisplay();
    const Ptr<NativeWindow> keepAlive(this);
    // These fields come first, because buildWidgets and the steps after it choose by m_kind.
    m_kind = params.kind;
    m_minimumClientSize = params.minimumClientSize;
    m_resizeOnDpiChange = params.resizeOnDpiChange;
    m_dpi = GetDisplayDpi();
    m_enabled = true;

    buildWidgets(params);
    // From here the list holds a reference, so the window lives on even if the caller drops its
    // own.
    openWindows.Add(this);
    applyIdentity();
    SetStyleFlags(params.styleFlags);
    SetTitle(params.title);
    SetTopMost(params.topMost || m_kind == WindowKind::Popup);
    // The border must be known before the bounds, which are converted between outer and client
    // size with it. Windows without a title bar have an empty one.
    m_border
        = hasTitleBar() ? WindowManager::RequestBorder(gtk_widget_get_window(m_toplevel)) : WindowManager::Border();
    m_client = m_border.Within(getInitialBounds(params));
    requestGeometry(m_client);
    SetShowState(params.showState);
    // Connected after the setup, so that the calls above do not reach the handlers of a half-built
    // window.
    connectSignals();

    // Any of these handlers may destroy the window again.
    Created();
    Show(true);
    // IsCreated is checked before each event, as the handler of the one before may have destroyed
    // the window.
    for (const Event<>* event : {&Moved, &Resized, &Opened}) {
        if (IsCreated())
            (*event)();
    }
    return true;
}

void NativeWindowGtkImpl::buildWidgets(const CreateParams& params)
{
    // A popup window bypasses the window manager, which neither places nor decorates it.
    m_toplevel = gtk_window_new(m_kind == WindowKind::Popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
    gtk_widget_set_app_paintable(m_toplevel, TRUE);
    gtk_widget_add_events(m_toplevel, GDK_PROPERTY_CHANGE_MASK);
    gtk_window_set_decorated(getWindow(), hasTitleBar());
    gtk_window_set_accept_focus(getWindow(), isActivatable());
    gtk_window_set_focus_on_map(getWindow(), isActivatable());
    if (m_kind == WindowKind::Popup)
        gtk_window_set_type_hint(getWindow(), GDK_WINDOW_TYPE_HINT_POPUP_MENU);
    // The visual must be chosen before the window is realised below. Without a compositor a
    // layered window keeps the ordinary visual and is opaque.
    if (GdkScreen* screen = gdk_screen_get_default(); m_kind == WindowKind::Layered && gdk_screen_is_composited(screen))
        gtk_widget_set_visual(m_toplevel, gdk_screen_get_rgba_visual(screen));
    // A parent of another implementation, or one without a window, is ignored.
    if (const auto owner = params.parent.As<NativeWindowGtkImpl>(); owner && owner->IsCreated())
        setOwner(owner.Get());

    // Unlike other containers, an overlay does not let foreign widgets keep the window from shrinking.
    m_overlay = gtk_overlay_new();
    m_canvas = gtk_drawing_area_new();
    m_keyboard.Attach(m_canvas);
    m_pointer.Attach(m_canvas);
    m_dropTarget.Attach(m_canvas);
    gtk_container_add(GTK_CONTAINER(m_overlay), m_canvas);
    gtk_container_add(GTK_CONTAINER(m_toplevel), m_overlay);
    // Shows the overlay and the canvas only. The toplevel stays hidden until Show.
    gtk_widget_show_all(m_overlay);
    // Realising the canvas realises its ancestors too. The steps that follow in Create need the
    // toplevel's GdkWindow, though nothing is on the screen yet.
    gtk_widget_realize(m_canvas);
    gtk_widget_grab_focus(m_canvas);
}

// The icon, and the marks by which other programs know a window as one of ours.
void NativeWindowGtkImpl::applyIdentity()
{
    if (const auto& icon = GUIManager::GetInstance().GetIcon(); icon && m_kind != WindowKind::Popup)
        gtk_window_set_icon(getWindow(), ToPixbuf(*icon).get());
    gtk_window_set_role(getWindow(), getRole(m_kind));

    constexpr StringRef Mark = "Zorlin Widget";
    constexpr int BitsPerUnit = 8;
    // With units of 8 bits the count of elements equals the count of bytes, here 13.
    gdk_property_change(gtk_widget_get_window(m_toplevel), gdk_atom_intern_static_string("zwp"), GDK_TARGET_STRING,
        BitsPerUnit, GDK_PROP_MODE_REPLACE, reinterpret_cast<const guchar*>(Mark.data()), Mark.size());
}

void NativeWindowGtkImpl::connectSignals()
{
    using Self = NativeWindowGtkImpl;
    // Each handler gets `this` as its data, and releaseWidgets disconnects them by that same
    // pointer.
    Connect<&Self::onDelete>(m_toplevel, "delete-event", this);
    Connect<&Self::onFocusChange>(m_toplevel, "focus-in-event", this);
    Connect<&Self::onFocusChange>(m_toplevel, "focus-out-event", this);
    Connect<&Self::onGeometryReport>(m_toplevel, "map-event", this);
    Connect<&Self::onGeometryReport>(m_toplevel, "configure-event", this);
    Connect<&Self::onPropertyChange>(m_toplevel, "property-notify-event", this);
    Connect<&Self::onStateChange>(m_toplevel, "window-state-event", this);
    Connect<&Self::onGetChildPosition>(m_overlay, "get-child-position", this);
    Connect<&Self::onRemoveChild>(m_overlay, "remove", this);
    Connect<&Self::onDraw>(m_canvas, "draw", this);
    // The screen outlives the window, so this handler would be called on a dead object if it were
    // not disconnected.
    Connect<&Self::onDpiChange>(gdk_screen_get_default(), "notify::resolution", this);
    // The handler is static and finds the window concerned by itself.
    WindowManager::WatchAllPresses(onAnyPress);
}

bool NativeWindowGtkImpl::Destroy()
{
    // The flag makes a nested call, such as one from a handler of Destroyed, return false instead
    // of starting over.
    if (!IsCreated() || std::exchange(m_isBeingDestroyed, true))
        return false;
    const Ptr<NativeWindow> keepAlive(this);
    // Runs on leaving, even by an exception, so handlers of Destroyed still find a created window.
    // It is declared after keepAlive and therefore runs before that reference is dropped.
    const ScopeGuard release([this] { releaseWidgets(); });
    // Owned windows go first, the newest before the older: A, B and C are destroyed as C, B, A.
    // The list is a copy, since each call takes a window out of openWindows.
    for (const auto owned = getOwnedWindows(); const auto& window : std::views::reverse(owned))
        window->Destroy();
    Destroyed();
    return true;
}

void NativeWindowGtkImpl::releaseWidgets()
{
    // m_owner is a bare pointer, so a window that still names this one as its owner must let go of
    // it now.
    DetachChildWindows();
    m_owner = nullptr;
    m_keyboard.Detach();
    m_pointer.Detach();
    m_dropTarget.Detach();
    // Disconnected before the widgets are destroyed, or the signals of their destruction would
    // come back here.
    for (gpointer sender : std::initializer_list<gpointer>{m_toplevel, m_overlay, m_canvas, gdk_screen_get_default()})
        g_signal_handlers_disconnect_by_data(sender, this);
    m_overlay = m_canvas = nullptr;
    // Destroys the overlay and the canvas along with the toplevel. The member is null before the
    // call starts, so IsCreated is already false during it.
    gtk_widget_destroy(std::exchange(m_toplevel, nullptr));
    // The loop may end now, and the window is not to linger while the program shuts down.
    gdk_display_flush(gdk_display_get_default());

    // onRemoveChild is disconnected by now and has not emptied the map.
    m_foreignWidgets.clear();
    m_cursor.Reset();
    // Reset so that the same object can be created again.
    m_isPlaced = m_isBeingDestroyed = false;
    // Comes last because it may drop the last reference but the one Destroy holds.
    openWindows.Remove(this);
}

bool NativeWindowGtkImpl::Close()
{
    // The request runs later from the loop, and the captured reference keeps the object alive
    // until then. True means that it was scheduled, not that the window closed.
    if (IsCreated())
        Platform::Schedule([self = Ptr(this)] { self->requestClose(); });
    return IsCreated();
}

bool NativeWindowGtkImpl::onDelete(GdkEvent*)
{
    Ptr(this)->requestClose();
    // True suppresses GTK's default, which would destroy the widget without Destroy.
    return true;
}

void NativeWindowGtkImpl::requestClose()
{
    // A disabled window does not close. CloseRefused is raised in place of Closing.
    if (!IsEnabled()) {
        CloseRefused();
        return;
    }
    ClosingEventArg event;
    Closing(event);
    if (!event.cancel)
        Destroy();
}

bool NativeWindowGtkImpl::AddChildWindow(const Ptr<NativeWindow>& child)
{
    const auto window = child.As<NativeWindowGtkImpl>();
    if (!IsCreated() || !window || !window->IsCreated())
        return false;
    // An owner is not replaced silently, so a child has to be removed from its present owner
    // first.
    if (window->m_owner)
        ZORLIN_THROW(InvalidArgumentException("child has already have parent"));
    window->setOwner(this);
    return true;
}

bool NativeWindowGtkImpl::RemoveChildWindow(const Ptr<NativeWindow>& child)
{
    const auto window = child.As<NativeWindowGtkImpl>();
    if (!IsCreated() || !window)
        return false;
    // Nothing to undo for a window owned by another or by none, which counts as success.
    if (window->m_owner != this)
        return true;
    // A window without a title bar could not be reached on its own. One that is going keeps its owner too, so that
    // the window manager passes the focus there.
    if (!window->hasTitleBar() || window->m_isBeingDestroyed)
        return false;
    window->setOwner(nullptr);
    return true;
}

bool NativeWindowGtkImpl::DetachChildWindows()
{
    // Unlike RemoveChildWindow, this releases windows without a title bar as well.
    for (const auto& window : getOwnedWindows())
        window->setOwner(nullptr);
    return IsCreated();
}

void NativeWindowGtkImpl::setOwner(NativeWindowGtkImpl* owner)
{
    m_owner = owner;
    // The window manager keeps a transient window above its owner.
    gtk_window_set_transient_for(getWindow(), owner ? owner->getWindow() : nullptr);
}

List<Ptr<NativeWindowGtkImpl>> NativeWindowGtkImpl::getOwnedWindows() const
{
    // The copy holds references, so callers may destroy windows while they walk it. The order of
    // creation is kept, and windows owned indirectly are not included.
    auto owned = openWindows;
    owned.RemoveIf([this](const auto& window) { return window->m_owner != this; });
    return owned;
}

// The window that gets the keys on this one's behalf.
NativeWindowGtkImpl& NativeWindowGtkImpl::getKeyWindow()
{
    // A popup owned by a popup leads on to the first activatable window. If the chain ends before
    // one is found, its last window is used.
    return isActivatable() || !m_owner ? *this : m_owner->getKeyWindow();
}

void NativeWindowGtkImpl::SetStyleFlags(StyleFlags flags)
{
    if (!IsCreated() || !hasTitleBar())
        return;
    int functions = GDK_FUNC_MOVE | (m_kind == WindowKind::Resizable ? GDK_FUNC_RESIZE : 0);
    // The minimise and maximise flags count only together with the system menu. A fixed window
    // with MinimizeBox alone can just be moved.
    if (flags & WindowButton::SystemMenu) {
        functions |= GDK_FUNC_CLOSE;
        functions |= flags & WindowButton::MinimizeBox ? GDK_FUNC_MINIMIZE : 0;
        functions |= flags & WindowButton::MaximizeBox ? GDK_FUNC_MAXIMIZE : 0;
    }
    gdk_window_set_functions(gtk_widget_get_window(m_toplevel), static_cast<GdkWMFunction>(functions));
}

void NativeWindowGtkImpl::Show(bool visible)
{
    if (!IsCreated() || IsVisible() == visible)
        return;
    // The window manager forgets where a hidden window was.
    if (visible)
        requestGeometry(m_client);
    // Cleared before the visibility changes, so that reports are ignored until the next map event.
    m_isPlaced = false;
    gtk_widget_set_visible(m_toplevel, visible);
    // Sends the change now, without waiting for the loop.
    gdk_display_flush(gdk_display_get_default());
    ShowChanged();
}

void NativeWindowGtkImpl::Enable(bool enabled)
{
    if (!IsCreated() || m_enabled == enabled)
        return;
    // Ended while the window still counts as enabled.
    if (!enabled)
        m_keyboard.EndComposition();
    m_enabled = enabled;
    // Foreign widgets get their input from GTK directly, so m_enabled alone would not stop them.
    for (const auto& [widget, bounds] : m_foreignWidgets)
        gtk_widget_set_sensitive(widget, enabled);
    EnableChanged();
}

void NativeWindowGtkImpl::Activate()
{
    // A minimised window is left alone, because presenting it would also restore it.
    if (IsVisible() && isActivatable() && !m_isBeingDestroyed && m_showState != ShowState::Minimized)
        gtk_window_present(getWindow());
}

bool NativeWindowGtkImpl::onFocusChange(GdkEventFocus* event)
{
    const Ptr<NativeWindow> keepAlive(this);
    if (event->in && !m_enabled) {
        // The window manager does not know that the window is disabled, so the focus is passed on to its dialog.
        for (const auto& window : getOwnedWindows())
            window->Activate();
    }
    (event->in ? Activated : Deactivated)();
    // True ends GTK's handling when a handler has destroyed the window.
    return !IsCreated();
}

void NativeWindowGtkImpl::onAnyPress(int button, Vector2I position)
{
    // Walks a copy, as a handler of the press may open or destroy windows.
    for (const auto& window : List(openWindows)) {
        const auto holdsPress = [&](const RectI& rect) {
            return !RectI::Intersect(rect, {position.x, position.y, 1, 1}).IsEmpty();
        };
        // Picks presses on the frame: inside the outer rectangle but outside the client area. With
        // the window at (100, 100) and its client at (108, 130), a press at (120, 110) counts and
        // one at (120, 140) does not. The last test skips a window covered at that point.
        if (window->IsVisible() && holdsPress(window->GetWindowRect()) && !holdsPress(window->m_client)
            && WindowManager::IsTopmostAt(gtk_widget_get_window(window->m_toplevel), position))
            window->m_pointer.RaiseNonClientPress(button, position);
    }
}

void NativeWindowGtkImpl::PrepareForPress()
{
    gtk_widget_grab_focus(m_canvas);
    // For a popup the composition runs in the key window, not in its own keyboard.
    getKeyWindow().m_keyboard.EndComposition();
}

void NativeWindowGtkImpl::SetTopMost(bool topMost)
{
    if (!IsCreated())
        return;
    m_topMost = topMost;
    gtk_window_set_keep_above(getWindow(), topMost);
}

void NativeWindowGtkImpl::SetTitle(StringRef title)
{
    if (IsCreated())
        gtk_window_set_title(getWindow(), ToValidText(title).c_str());
}

String NativeWindowGtkImpl::GetTitle() const
{
    const String title = IsCreated() ? gtk_window_get_title(getWindow()) : "";
    // The limit counts wide characters: of a title of 600, the first 511 are returned.
    return String::FromWString(title.ToWString().substr(0, MaxTitleUnits));
}

void NativeWindowGtkImpl::SetCursor(const Ptr<MouseCursor>& cursor)
{
    // Stores the new cursor and compares the old one, so setting the same cursor again costs no
    // request.
    if (!IsCreated() || std::exchange(m_cursor, cursor) == cursor)
        return;
    // Without a cursor the shape is null, and the canvas uses that of its parent window.
    const Owned<GdkCursor> shape(
        cursor ? gdk_cursor_new_from_name(gdk_display_get_default(), cursor->GetThemeName()) : nullptr);
    gdk_window_set_cursor(gtk_widget_get_window(m_canvas), shape.get());
}

void NativeWindowGtkImpl::SetCompositionRegion(const RectF& region)
{
    NativeWindowGtkImpl& keyWindow = getKeyWindow();
    // The region is relative to this client area, but the key window needs it relative to its own.
    // With clients at (300, 200) and (100, 50), a region at (10, 10) moves to (210, 160).
    keyWindow.m_keyboard.SetCaret(region.As<int>().Translated(m_client.Position() - keyWindow.m_client.Position()));
}

bool NativeWindowGtkImpl::DoDragDrop(
    const List<Ptr<DropData>>& items, DropEffects allowedEffects, const Ptr<Bitmap32>& image, Vector2 hotSpot)
{
    // The temporary DragSource lives until Run returns, and nothing starts without items.
    return IsCreated() && !items.IsEmpty() && DragSource(items).Run(allowedEffects, image.Get(), hotSpot.As<int>());
}

}
