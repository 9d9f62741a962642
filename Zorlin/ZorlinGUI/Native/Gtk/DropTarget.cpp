/*
 * Turns GTK's drag signals on a canvas into the window's DragEnter, DragOver, DragLeave and Drop
 * events. Each motion or drop that is passed on gets a fresh DropInfoImpl, through which listeners
 * read the formats, fetch data and give the answer that goes back to the source. The state tells
 * enter from over, and holds a leave back until it is clear whether a drop follows. Fetching data
 * turns a nested loop, so further signals can arrive while one is being handled.
 */
#include "ZorlinGUI/Native/Gtk/DropTarget.h"

#include "ZorlinCore/ScopeGuard.h"
#include "ZorlinGUI/Native/Gtk/Conversions.h"
#include "ZorlinGUI/Native/Gtk/Selection.h"
#include "ZorlinGUI/Native/Platform.h"

namespace Zorlin::GUI::Gtk {

namespace {

constexpr std::uint32_t FetchTimeoutMs = 5000;

// Holds its own references to the canvas and the context, since listeners share it and may keep it
// after the signal.
class DropInfoImpl final : public DropInfo {
public:
    DropInfoImpl(GtkWidget* canvas, GdkDragContext* context, guint time)
        : m_canvas(g_object_ref(canvas))
        , m_context(g_object_ref(context))
        , m_time(time)
    {
        for (GList* target = gdk_drag_context_list_targets(context); target; target = target->next) {
            // Several targets can stand for one format, which is listed once.
            if (const DataFormat format = Selection::ToFormat(GDK_POINTER_TO_ATOM(target->data)); !HasFormat(format))
                formats.Add(format);
        }
        ReadModifiers(keyState, QueryInputState());
    }

    Ptr<DropData> GetData(DataFormat format) override
    {
        if (!HasFormat(format))
            return nullptr;
        // If no target matches or the source does not answer in time, the result has its format
        // but no stream.
        m_fetched = MakePtr<DropData>();
        m_fetched->format = format;
        const auto targets = Selection::MakeTargets(List<DataFormat>{format});
        if (const GdkAtom target = gtk_drag_dest_find_target(m_canvas.get(), m_context.get(), targets.get()))
            fetch(target);
        return std::exchange(m_fetched, nullptr);
    }

private:
    // The source answers through the message loop, or never when it has died.
    void fetch(GdkAtom target)
    {
        // Set before the request, so that it cannot overwrite the answer.
        m_isWaiting = true;
        Connect<&DropInfoImpl::onDataReceived>(m_canvas.get(), "drag-data-received", this);
        const auto timeout = Platform::StartTimer(FetchTimeoutMs, [this] { m_isWaiting = false; });
        gtk_drag_get_data(m_canvas.get(), m_context.get(), target, m_time);
        RunNestedLoop([this] { return !m_isWaiting; });
        Platform::StopTimer(timeout);
        // A late answer must find no handler, as m_fetched is null again after GetData.
        g_signal_handlers_disconnect_by_data(m_canvas.get(), this);
    }

    void onDataReceived(GdkDragContext*, gint, gint, GtkSelectionData* selection, guint, guint)
    {
        m_isWaiting = false;
        Selection::Read(selection, *m_fetched);
    }

    Owned<GtkWidget> m_canvas;
    Owned<GdkDragContext> m_context;
    guint m_time;
    Ptr<DropData> m_fetched;
    bool m_isWaiting = false;
};

// GDK wants a single action, and one that the source allows.
GdkDragAction chooseAction(GdkDragContext* context, DropEffects wanted)
{
    // If Copy and Move are wanted and the source allows Move and Link but suggests Link, only Move
    // is possible and is returned. No common action gives zero, which refuses the drag.
    const int possible = Selection::ToActions(wanted) & gdk_drag_context_get_actions(context);
    for (const auto action :
        {gdk_drag_context_get_suggested_action(context), GDK_ACTION_COPY, GDK_ACTION_MOVE, GDK_ACTION_LINK}) {
        if (possible & action)
            return action;
    }
    return {};
}

}

void DropTarget::Attach(GtkWidget* canvas)
{
    m_canvas = canvas;
    // No default behaviour and no targets: the handlers below give the status, fetch the data and
    // finish the drop themselves.
    gtk_drag_dest_set(canvas, {}, nullptr, 0, {});
    Connect<&DropTarget::onMotion>(canvas, "drag-motion", this);
    Connect<&DropTarget::onLeave>(canvas, "drag-leave", this);
    Connect<&DropTarget::onDrop>(canvas, "drag-drop", this);
}

void DropTarget::Detach()
{
    g_signal_handlers_disconnect_by_data(std::exchange(m_canvas, nullptr), this);
    m_state = State::Outside;
}

DropEventArg DropTarget::makeEvent(GdkDragContext* context, Vector2I position, guint time) const
{
    const Vector2 logical = m_window.TransformPixelToLogical(position.As<float>());
    auto info = std::make_shared<DropInfoImpl>(m_canvas, context, time);
    info->x = logical.x;
    info->y = logical.y;
    return {std::move(info), logical.x, logical.y};
}

bool DropTarget::onMotion(GdkDragContext* context, gint x, gint y, guint time)
{
    const Ptr<NativeWindow> keepAlive(&m_window);
    // A pending leave is reported before the enter that follows it.
    finishLeaving();
    if (!m_window.IsEnabled())
        return false;
    DropEventArg event = makeEvent(context, {x, y}, time);
    // The state changes before the listeners run, so a motion that arrives while they fetch data
    // counts as over.
    event.info->dragging = std::exchange(m_state, State::Inside) == State::Inside;
    (event.info->dragging ? m_window.DragOver : m_window.DragEnter)(event);
    gdk_drag_status(context, chooseAction(context, event.info->effect), time);
    return true;
}

void DropTarget::onLeave(GdkDragContext*, guint)
{
    // GTK also leaves just before a drop, so wait and see whether one follows.
    m_state = State::Leaving;
    Platform::Schedule([this, keepAlive = Ptr(&m_window)] { finishLeaving(); });
}

void DropTarget::finishLeaving()
{
    // After a drop or a new motion the state is no longer Leaving, so the scheduled call does
    // nothing.
    if (m_state != State::Leaving)
        return;
    m_state = State::Outside;
    m_window.DragLeave();
}

bool DropTarget::onDrop(GdkDragContext* context, gint x, gint y, guint time)
{
    const Ptr<NativeWindow> keepAlive(&m_window);
    m_state = State::Outside;
    if (!m_window.IsEnabled())
        return false;
    DropEventArg event = makeEvent(context, {x, y}, time);
    event.info->effect = Selection::ToEffects(gdk_drag_context_get_actions(context));
    // Runs even if a listener throws, so that the source still learns of the end. It is asked to
    // delete its data only if dragging was set and the effect is exactly Move (2); Copy and Move
    // together make 3 and do not count.
    const ScopeGuard finish([&, info = event.info] {
        const bool isMoved = info->dragging && info->effect == DropEffect::Move;
        gtk_drag_finish(context, info->effect != DropEffect::None, isMoved, time);
    });
    m_window.Drop(event);
    return true;
}

}
