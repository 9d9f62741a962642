// Where a window is, how large it is, and what it shows.

#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Graphics/BitmapLock.h"
#include "ZorlinGUI/Native/Gtk/ForeignWidget.h"
#include "ZorlinGUI/Native/Gtk/NativeWindowGtkImpl.h"
#include "ZorlinGUI/Native/WindowGeometry.h"

namespace Zorlin::GUI::Gtk {

namespace {

// Cairo draws straight from the bitmap's own memory, so the lock has to outlive each use of the
// surface.
void copyToScreen(Bitmap32& bitmap, cairo_format_t format, cairo_t* context)
{
    const BitmapWriteLock lock(bitmap);
    const auto [width, height] = lock.GetSize();
    // The stride is the width times the pixel size, so the rows must follow one another without
    // padding.
    const Owned<cairo_surface_t, cairo_surface_destroy> surface(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(lock.Pixels().data()), format, width, height, width * sizeof(Pixel)));
    // SOURCE replaces what is on the screen, alpha included. The default operator would blend a
    // layered window over its own previous picture.
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(context, surface.get(), 0, 0);
    cairo_paint(context);
    // The context still holds a reference to the surface as its source. Finishing it cuts the tie
    // to the pixels before the lock is released.
    cairo_surface_finish(surface.get());
}

}

RectI NativeWindowGtkImpl::getInitialBounds(const CreateParams& params) const
{
    // The size given is that of the whole window, unless it is flagged as a logical client size.
    // Then it is scaled to pixels and the border is put around it.
    SizeI size = params.size;
    if (params.clientSizeInLogicalUnits)
        size = m_border.Around(RectI::FromSize(TransformLogicalToPixel(size.As<float>()).As<int>())).Size();

    RectI bounds = RectI::FromSize(size).Translated(params.position);
    if (params.positionMode == WindowPlacement::Centered) {
        // buildWidgets has set the owner by now, so a dialog is centred over its owner and other
        // windows on the primary work area.
        if (const auto area = m_owner ? m_owner->GetWindowRect() : WindowManager::GetPrimaryWorkArea())
            bounds = CenterOver(size, *area);
        else
            ZORLIN_WARNING("No monitors");
    }
    const auto workArea = WindowManager::GetNearestWorkArea(bounds);
    if (!workArea)
        return bounds;
    // Only a resizable window is cut down to the work area: 2000 by 900 on a work area of 1920 by
    // 1040 becomes 1920 by 900. Other kinds keep their size.
    if (m_kind == WindowKind::Resizable) {
        bounds.width = std::min(bounds.width, workArea->width);
        bounds.height = std::min(bounds.height, workArea->height);
    }
    return MoveInside(bounds, *workArea);
}

void NativeWindowGtkImpl::SetBounds(const RectI& bounds)
{
    // Callers give the outer rectangle, but the client area is what is stored and compared.
    const RectI client = m_border.Within(bounds);
    if (!IsCreated() || client == m_client)
        return;
    // The request goes out before adoptGeometry raises events. A handler may set other bounds, and
    // its request must be the last one sent.
    requestGeometry(client);
    // A maximised window stays as it is.
    if (m_showState != ShowState::Maximized)
        Ptr(this)->adoptGeometry(client);
}

// Only asks the window manager and leaves m_client alone. Callers adopt the rectangle themselves
// or wait for the report.
void NativeWindowGtkImpl::requestGeometry(const RectI& client)
{
    // An equal minimum and maximum pin a window that is not resizable to this one size, so each
    // new size needs new hints.
    GdkGeometry limits{client.width, client.height, client.width, client.height};
    int sizeHints = GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE;
    if (m_kind == WindowKind::Resizable) {
        const SizeI minimum = getMinimumClientSize(client);
        limits.min_width = minimum.width;
        limits.min_height = minimum.height;
        // An empty minimum means no lower limit. The maximum in `limits` is ignored here, as its
        // flag is left out.
        sizeHints = minimum.IsEmpty() ? 0 : GDK_HINT_MIN_SIZE;
    }
    // The hints come before the resize, because GTK would fit the new size into the old limits.
    gtk_window_set_geometry_hints(
        getWindow(), nullptr, &limits, static_cast<GdkWindowHints>(GDK_HINT_USER_POS | sizeHints));
    gtk_window_resize(getWindow(), client.width, client.height);
    // Sends the size now, or the report of the move would still carry the old one.
    if (IsVisible())
        gtk_container_check_resize(GTK_CONTAINER(m_toplevel));
    // The move takes the corner of the frame, not of the client area. With a border of 8 on the
    // left and 30 on top, a client at (108, 130) is moved to (100, 100).
    const RectI outer = m_border.Around(client);
    gtk_window_move(getWindow(), outer.x, outer.y);
}

// A minimum that does not fit the work area would keep an edge of the window, with its buttons and panels, off the
// screen for good.
SizeI NativeWindowGtkImpl::getMinimumClientSize(const RectI& client) const
{
    const SizeI wanted = TransformLogicalToPixel(m_minimumClientSize).As<int>();
    const auto workArea = WindowManager::GetNearestWorkArea(m_border.Around(client));
    if (!workArea)
        return wanted;
    const SizeI fitting = m_border.Within(*workArea).Size();
    // Each side is limited by itself: 800 by 600 wanted where 1000 by 500 fits gives 800 by 500.
    return {std::min(wanted.width, fitting.width), std::min(wanted.height, fitting.height)};
}

void NativeWindowGtkImpl::adoptGeometry(const RectI& client)
{
    // m_client is replaced before either event, so handlers see the new geometry. A report that
    // merely confirms a request finds no difference and raises nothing.
    const RectI previous = std::exchange(m_client, client);
    if (client.Position() != previous.Position())
        Moved();
    // A handler of Moved may have destroyed the window. Callers keep the object itself alive.
    if (client.Size() != previous.Size() && IsCreated())
        Resized();
}

bool NativeWindowGtkImpl::onGeometryReport(GdkEvent* event)
{
    const Ptr<NativeWindow> keepAlive(this);
    // Reports are ignored until the window has been mapped, so that a provisional position does
    // not replace the requested one. A late map event of a window hidden again does not count.
    m_isPlaced |= event->type == GDK_MAP && IsVisible();
    if (!m_isPlaced)
        return false;
    // The server is asked, because the event may be older than our latest request.
    GdkWindow* window = gtk_widget_get_window(m_toplevel);
    RectI client;
    gdk_window_get_origin(window, &client.x, &client.y);
    gdk_window_get_geometry(window, nullptr, nullptr, &client.width, &client.height);
    adoptGeometry(client);
    // True stops GTK from handling the event further once a handler has destroyed the window.
    return !IsCreated();
}

bool NativeWindowGtkImpl::onPropertyChange(GdkEventProperty* event)
{
    // If the new border cannot be read, the last known one stays.
    if (WindowManager::IsBorderProperty(event->atom))
        m_border = WindowManager::GetBorder(event->window).value_or(m_border);
    return false;
}

void NativeWindowGtkImpl::SetShowState(ShowState state)
{
    if (!IsCreated())
        return;
    // The state is kept at once, and onStateChange corrects it if the desktop decides otherwise.
    const ShowState previous = std::exchange(m_showState, state);
    if (state == ShowState::Minimized) {
        gtk_window_iconify(getWindow());
        return;
    }
    // Going from minimised to maximised takes two requests, first to restore and then to maximise.
    if (previous == ShowState::Minimized)
        gtk_window_deiconify(getWindow());
    (state == ShowState::Maximized ? gtk_window_maximize : gtk_window_unmaximize)(getWindow());
}

bool NativeWindowGtkImpl::onStateChange(GdkEventWindowState* event)
{
    const Ptr<NativeWindow> keepAlive(this);
    // Changes of other state bits are ignored, and so are reports for a hidden window, which keeps
    // the state it was given.
    if (!(event->changed_mask & (GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_MAXIMIZED)) || !IsVisible())
        return false;
    // Both bits may be set when a maximised window is minimised, so the iconified one is tested
    // first.
    if (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED)
        m_showState = ShowState::Minimized;
    else
        m_showState = event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED ? ShowState::Maximized : ShowState::Normal;
    Resized();
    return !IsCreated();
}

void NativeWindowGtkImpl::onDpiChange(GParamSpec*)
{
    const Ptr<NativeWindow> keepAlive(this);
    // Has to be computed before m_dpi is replaced, as it needs the old scale.
    const SizeF logicalSize = TransformPixelToLogical(m_client.Size().As<float>());
    if (std::exchange(m_dpi, GetDisplayDpi()) == GetDisplayDpi())
        return;
    // Keeps the logical size: a client of 300 by 150 pixels at scale 1 becomes 600 by 300 at scale
    // 2.
    if (m_resizeOnDpiChange)
        SetClientSize(logicalSize);
    // The logical size changes even where the size in pixels does not.
    Resized();
}

Vector2 NativeWindowGtkImpl::ClientToScreen(Vector2 point) const
{
    // Goes through whole pixels, so fractions are lost. With the client at (100, 50), the point
    // (10, 5) becomes (110, 55).
    return IsCreated() ? (point.As<int>() + m_client.Position()).As<float>() : point;
}

Vector2 NativeWindowGtkImpl::ScreenToClient(Vector2 point) const
{
    return IsCreated() ? (point.As<int>() - m_client.Position()).As<float>() : point;
}

void NativeWindowGtkImpl::requestPaint(const RectI& area)
{
    // Both ways end in onDraw, either directly or through the canvas's "draw" signal.
    if (canPaintAtOnce())
        paintAtOnce(area);
    else
        gtk_widget_queue_draw_area(m_canvas, area.x, area.y, area.width, area.height);
}

// The animation clock has paced the paint already and the back buffer keeps it from flickering, so GTK's frame clock
// and its own buffer would only add a delay and a copy.
void NativeWindowGtkImpl::paintAtOnce(const RectI& area)
{
    // Its successor always draws through a buffer.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    const Owned<cairo_t, cairo_destroy> context(gdk_cairo_create(gtk_widget_get_window(m_canvas)));
    G_GNUC_END_IGNORE_DEPRECATIONS
    cairo_rectangle(context.get(), area.x, area.y, area.width, area.height);
    // onDraw reads the area to paint from the clip, which GTK would otherwise have set.
    cairo_clip(context.get());
    onDraw(context.get());
}

// Only GTK can draw foreign widgets over the canvas, and knows when a window that is off screen or changing is ready.
bool NativeWindowGtkImpl::canPaintAtOnce() const
{
    // The allocation lags behind m_client until GTK has carried out a resize.
    const SizeI canvasSize{gtk_widget_get_allocated_width(m_canvas), gtk_widget_get_allocated_height(m_canvas)};
    return m_foreignWidgets.empty() && m_isPlaced && m_showState != ShowState::Minimized
        && canvasSize == m_client.Size();
}

bool NativeWindowGtkImpl::onDraw(cairo_t* context)
{
    const Ptr<NativeWindow> keepAlive(this);
    GdkRectangle clip;
    if (!gdk_cairo_get_clip_rectangle(context, &clip))
        return true;
    // The buffer follows the client size only when something is painted, however many resizes came
    // before.
    if (m_backBuffer.GetSize() != m_client.Size())
        m_backBuffer.Resize(m_client.Size());

    if (m_kind == WindowKind::Layered) {
        // Premultiplying changes the buffer in place, so the whole client area is painted anew
        // each time. A pixel left from the last paint would be multiplied twice: colour 200 at
        // half alpha would go to 100, then 50.
        paintInto(m_backBuffer, GetClientRect());
        m_backBuffer.PremultiplyAlpha();
        copyToScreen(m_backBuffer, CAIRO_FORMAT_ARGB32, context);
    } else {
        // Only the clipped part is painted, and the rest of the buffer keeps its last content.
        // RGB24 ignores the alpha byte, so nothing is premultiplied.
        paintInto(m_backBuffer, RectI::Intersect({clip.x, clip.y, clip.width, clip.height}, GetClientRect()));
        copyToScreen(m_backBuffer, CAIRO_FORMAT_RGB24, context);
    }
    return true;
}

void NativeWindowGtkImpl::PlaceForeignWidget(GtkWidget* widget, const RectI& bounds)
{
    if (!IsCreated())
        return;
    // True only for a widget not seen before. The bounds are stored before the widget is added, so
    // that onGetChildPosition finds them; a known widget just gets new bounds.
    if (m_foreignWidgets.insert_or_assign(widget, bounds).second) {
        gtk_overlay_add_overlay(GTK_OVERLAY(m_overlay), widget);
        gtk_widget_set_sensitive(widget, m_enabled);
        gtk_widget_show(widget);
    }
    // Makes the overlay ask for the positions of its children again.
    gtk_widget_queue_resize(m_overlay);
}

bool NativeWindowGtkImpl::onGetChildPosition(GtkWidget* widget, GdkRectangle* position)
{
    const RectI& bounds = m_foreignWidgets[widget];
    *position = {bounds.x, bounds.y, std::max(bounds.width, 1), std::max(bounds.height, 1)};
    // GTK warns about a widget that is allocated without having been measured.
    gtk_widget_get_preferred_size(widget, nullptr, nullptr);
    // True keeps the overlay from placing the widget by its alignment.
    return true;
}

void NativeWindowGtkImpl::onRemoveChild(GtkWidget* widget)
{
    // Without this the map would keep a pointer to a widget that may be gone, and canPaintAtOnce
    // would stay false.
    m_foreignWidgets.erase(widget);
}

void PlaceForeignWidget(NativeWindow& window, GtkWidget* widget, const RectI& bounds)
{
    // Throws std::bad_cast for a window of another implementation.
    dynamic_cast<NativeWindowGtkImpl&>(window).PlaceForeignWidget(widget, bounds);
}

}
