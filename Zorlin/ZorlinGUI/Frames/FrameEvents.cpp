// The one place where a native window's events enter the widget tree.

#include "ZorlinGUI/Frames/Frame.h"
#include "ZorlinGUI/Frames/GUIManager.h"
#include "ZorlinGUI/Widgets/TextInput.h"

namespace Zorlin::GUI {

namespace {

template <typename... Args>
auto forwardToTextInput(Event<Args...> TextInput::*handlers)
{
    return [handlers](Args... args) {
        const Ptr<Widget> target = GUIManager::GetInstance().GetKeyboardTarget();
        if (auto* input = dynamic_cast<TextInput*>(target.Get()))
            (input->*handlers)(args...);
    };
}

template <typename Arg>
auto dispatchInLogicalUnits(Frame* frame, void (Widget::*dispatch)(Arg&))
{
    return [frame, dispatch](const Arg& event) {
        Arg logical = WithPosition(event, frame->TransformPhysicalToLogical(event.Position()));
        (frame->*dispatch)(logical);
    };
}

}

// The handler runs only while the frame lives, and keeps it alive meanwhile.
template <typename... Args, typename Handler>
void Frame::bind(Event<Args...>& event, Handler handler)
{
    event += [this, lifetime = std::weak_ptr(m_lifetime), handler](Args... args) {
        if (lifetime.expired())
            return;
        const Ptr<Frame> keepAlive(this);
        handler(args...);
    };
}

void Frame::setEventsToNativeWindow()
{
    bindWindowEvents();
    bindPointerEvents();
    bindKeyboardEvents();
    m_nativeWindow->EnableTextInput(false);
}

void Frame::bindWindowEvents()
{
    NativeWindow& window = *m_nativeWindow;
    bind(window.Created, [this] {
        layOutChildren();
        // A text widget that got the focus earlier had no window to switch the input method on in.
        Widget* focus = GUIManager::GetInstance().GetFocus();
        if (auto* input = dynamic_cast<TextInput*>(focus); input && Widget::Contains(focus))
            input->OnActivateTextInput();
        OnCreated();
    });
    bind(window.Opened, [this] { OnShown(); });
    bind(window.Closing, [this](ClosingEventArg& event) { OnClosing(event); });
    bind(window.CloseRefused, [this] { OnCloseRefused(); });
    bind(window.ShowChanged, [this] { VisibleChanged(); });
    bind(window.Destroyed, [this] { endWindow(); });
    bind(window.Moved, [this] { PositionChanged(); });
    bind(window.Resized, [this, &window] {
        layOutChildren();
        window.Invalidate(window.GetClientRect());
        SizeChanged();
    });
    bind(window.Paint, [this](const PaintEventArg& event) { paint(event); });
    bind(window.Deactivated, [this] {
        if (!m_parentFrame)
            NotifyDescendants();
    });
}

void Frame::bindPointerEvents()
{
    NativeWindow& window = *m_nativeWindow;
    bind(window.MouseDown, dispatchInLogicalUnits(this, &Widget::DispatchMouseDown));
    bind(window.MouseMove, [](const MouseEventArg& event) { GUIManager::GetInstance().CheckMouseCapture(event); });
    bind(window.MouseMove, dispatchInLogicalUnits(this, &Widget::DispatchMouseMove));
    bind(window.MouseUp, dispatchInLogicalUnits(this, &Widget::DispatchMouseUp));
    bind(window.MouseWheel, dispatchInLogicalUnits(this, &Widget::DispatchMouseWheel));
    bind(window.MouseLeave, [this] {
        DispatchMouseLeave();
        ShowToolTip(nullptr);
    });
    bind(window.NonClientMouseDown, [](MouseEventArg event) { GUIManager::GetInstance().OnNonClientMouseDown(event); });
    bind(window.DragEnter, [this](DropEventArg& event) { DispatchDragOver(event); });
    bind(window.DragOver, [this](DropEventArg& event) { DispatchDragOver(event); });
    bind(window.Drop, [this](DropEventArg& event) { DispatchDrop(event); });
    bind(window.DragLeave, [this] { DispatchDragLeave(); });
}

void Frame::bindKeyboardEvents()
{
    NativeWindow& window = *m_nativeWindow;
    bind(window.InputText, forwardToTextInput(&TextInput::InputText));
    bind(window.CompositionText, forwardToTextInput(&TextInput::CompositionText));
    bind(window.CompositionStart, forwardToTextInput(&TextInput::CompositionStart));
    bind(window.CompositionEnd, forwardToTextInput(&TextInput::CompositionEnd));
    bind(window.KeyDown, [](KeyEventArg& event) {
        auto& manager = GUIManager::GetInstance();
        if (const Ptr<Widget> target = manager.GetKeyboardTarget())
            target->OnKeyDown(event);
        if (!event.handled)
            manager.GetGlobalActions().ProcessKey(manager.ResolveShortcutKey(ShortcutKey::FromEvent(event)));
    });
    bind(window.ShortcutKeyQuery, [](KeyEventArg& event) {
        auto& manager = GUIManager::GetInstance();
        const Ptr<Widget> target = manager.GetKeyboardTarget();
        event.handled = (target && target->HasShortcutKey(event))
            || manager.GetGlobalActions().Matches(manager.ResolveShortcutKey(ShortcutKey::FromEvent(event)));
    });
    bind(window.KeyUp, [](KeyEventArg& event) {
        if (const Ptr<Widget> target = GUIManager::GetInstance().GetKeyboardTarget())
            target->OnKeyUp(event);
    });
}

}
