/*
 * Implements NativeWindow with a GTK toplevel, in which an overlay holds the canvas and any
 * foreign widgets. Create builds the widgets, sends the first requests and then connects the
 * signals; Destroy undoes this, after which the object can be created again. Setters change the
 * kept state and send a request, and the GTK handlers compare the desktop's reports with that
 * state and raise the base class's events. Such an event may destroy the window, so code that
 * raises one holds a reference and checks IsCreated before going on. Painting leads through
 * onDraw, which fills the back buffer and copies it to the screen.
 */
#pragma once

#include "ZorlinGUI/Native/Gtk/DropTarget.h"
#include "ZorlinGUI/Native/Gtk/KeyboardInput.h"
#include "ZorlinGUI/Native/Gtk/PointerInput.h"
#include "ZorlinGUI/Native/Gtk/WindowManager.h"
#include "ZorlinGUI/Native/NativeWindow.h"

#include <map>

namespace Zorlin::GUI::Gtk {

/// A GTK window whose one canvas shows the back buffer. The window manager acts on requests later, so the geometry and
/// state are kept here: a request changes them at once, and the desktop's reports correct them.
class NativeWindowGtkImpl final : public NativeWindow {
public:
    bool Create(const CreateParams& params) override;
    bool Destroy() override;
    bool Close() override;
    // The toplevel pointer is the one mark of a living window. The other widget pointers are set
    // and cleared along with it.
    bool IsCreated() const override { return m_toplevel != nullptr; }

    bool AddChildWindow(const Ptr<NativeWindow>& child) override;
    bool RemoveChildWindow(const Ptr<NativeWindow>& child) override;
    bool DetachChildWindows() override;

    void SetStyleFlags(StyleFlags flags) override;
    // True for a minimised window too, since GTK's visible flag tells only whether the window was
    // shown.
    bool IsVisible() const override { return IsCreated() && gtk_widget_get_visible(m_toplevel); }
    void Show(bool visible) override;
    // False without a window, whatever m_enabled holds.
    bool IsEnabled() const override { return IsCreated() && m_enabled; }
    void Enable(bool enabled) override;
    bool IsActive() const override { return IsCreated() && gtk_window_is_active(getWindow()); }
    void Activate() override;
    bool IsTopMost() const override { return IsCreated() && m_topMost; }
    void SetTopMost(bool topMost) override;
    void SetTitle(StringRef title) override;
    String GetTitle() const override;
    void SetShowState(ShowState state) override;
    ShowState GetShowState() const override { return IsCreated() ? m_showState : ShowState::Normal; }
    void SetCursor(const Ptr<MouseCursor>& cursor) override;

    void SetBounds(const RectI& bounds) override;
    // Derived from the client area and the border, so it changes when the window manager reports
    // another border, even if m_client does not.
    RectI GetWindowRect() const override { return IsCreated() ? m_border.Around(m_client) : RectI(); }
    // Its origin is (0, 0); the position on the screen is in m_client.
    RectI GetClientRect() const override { return IsCreated() ? RectI::FromSize(m_client.Size()) : RectI(); }
    Vector2 GetDpiScale() const override { return {m_dpi / DefaultDpi, m_dpi / DefaultDpi}; }
    Vector2 ClientToScreen(Vector2 point) const override;
    Vector2 ScreenToClient(Vector2 point) const override;

    // Popups and layered windows never take the focus, so text input is set up on the window that
    // receives the keys for them.
    void EnableTextInput(bool enabled) override { getKeyWindow().m_keyboard.EnableTextInput(enabled); }
    bool IsIMEOpen() const override { return m_keyboard.IsIMEOpen(); }
    void SetIMEOpen(bool open) override { getKeyWindow().m_keyboard.SetIMEOpen(open); }
    void SetCompositionRegion(const RectF& region) override;

    bool DoDragDrop(const List<Ptr<DropData>>& items, DropEffects allowedEffects, const Ptr<Bitmap32>& image,
        Vector2 hotSpot) override;
    // The GtkWidget of the toplevel, or null while there is no window.
    void* GetHandle() const override { return m_toplevel; }

    // Adds the widget on the first call and moves it on later ones. The bounds are relative to the
    // canvas.
    void PlaceForeignWidget(GtkWidget* widget, const RectI& bounds);
    /// A press may move the caret, so it ends a composition. It also takes the keys back from a foreign widget.
    void PrepareForPress();

private:
    // NativeWindowGtkImpl.cpp
    void buildWidgets(const CreateParams& params);
    void applyIdentity();
    void connectSignals();
    void releaseWidgets();
    void requestClose();
    void setOwner(NativeWindowGtkImpl* owner);
    List<Ptr<NativeWindowGtkImpl>> getOwnedWindows() const;
    NativeWindowGtkImpl& getKeyWindow();
    bool isActivatable() const { return m_kind != WindowKind::Popup && m_kind != WindowKind::Layered; }
    bool hasTitleBar() const { return m_kind == WindowKind::Resizable || m_kind == WindowKind::Fixed; }
    // Needs a created window, as the cast is made on m_toplevel.
    GtkWindow* getWindow() const { return GTK_WINDOW(m_toplevel); }
    bool onDelete(GdkEvent* event);
    bool onFocusChange(GdkEventFocus* event);
    static void onAnyPress(int button, Vector2I position);

    // NativeWindowGtkGeometry.cpp
    RectI getInitialBounds(const CreateParams& params) const;
    // Sends the request without changing m_client.
    void requestGeometry(const RectI& client);
    /// In pixels.
    SizeI getMinimumClientSize(const RectI& client) const;
    // Changes m_client and raises Moved and Resized. The caller must hold a reference to the
    // window.
    void adoptGeometry(const RectI& client);
    void requestPaint(const RectI& area) override;
    bool canPaintAtOnce() const;
    void paintAtOnce(const RectI& area);
    bool onGeometryReport(GdkEvent* event);
    bool onPropertyChange(GdkEventProperty* event);
    bool onStateChange(GdkEventWindowState* event);
    void onDpiChange(GParamSpec* property);
    bool onDraw(cairo_t* context);
    bool onGetChildPosition(GtkWidget* widget, GdkRectangle* position);
    void onRemoveChild(GtkWidget* widget);

    GtkWidget* m_toplevel = nullptr;
    GtkWidget* m_overlay = nullptr;
    GtkWidget* m_canvas = nullptr;
    // Not a reference: the owner clears it in its own releaseWidgets before it goes.
    NativeWindowGtkImpl* m_owner = nullptr;
    // Where onGetChildPosition looks up the bounds. While it has entries, painting is left to GTK.
    std::map<GtkWidget*, RectI> m_foreignWidgets;
    KeyboardInput m_keyboard{*this};
    PointerInput m_pointer{*this};
    DropTarget m_dropTarget{*this};

    WindowKind m_kind = WindowKind::Resizable;
    SizeF m_minimumClientSize;
    ShowState m_showState = ShowState::Normal;
    RectI m_client; ///< On the screen.
    // The widths of the frame, used to convert between outer and client rectangles. Empty for
    // windows without a title bar.
    WindowManager::Border m_border;
    float m_dpi = DefaultDpi;
    // Keeps the last picture, so that a window that is not layered need repaint only the damaged
    // part.
    Bitmap32 m_backBuffer;
    Ptr<MouseCursor> m_cursor;
    bool m_resizeOnDpiChange = true;
    bool m_enabled = true;
    bool m_topMost = false;
    bool m_isPlaced = false; ///< The window manager has put the window on the screen.
    // Set from the start of Destroy to the end of releaseWidgets. It blocks nested calls and
    // activation.
    bool m_isBeingDestroyed = false;
};

}
