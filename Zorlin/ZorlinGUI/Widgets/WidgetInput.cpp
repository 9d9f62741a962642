// How the mouse, the keyboard, edit commands and drags reach a widget. Any handler may take the widget out of the
// tree, so whoever calls into a widget holds a reference to it.

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Threads/Timer.h"
#include "ZorlinGUI/Frames/GUIManager.h"
#include "ZorlinGUI/Native/Platform.h"
#include "ZorlinGUI/Widgets/TextInput.h"
#include "ZorlinGUI/Widgets/Widget.h"

#include <algorithm>
#include <cmath>

namespace Zorlin::GUI {

namespace {

template <typename Arg>
Arg relativeToChild(const Arg& event, const Widget& child)
{
    return WithPosition(event, event.Position() - child.GetPosition());
}

DropEventArg relativeToTarget(const DropEventArg& event, const Widget& target)
{
    if (!event.info)
        return event;
    return WithPosition(event, Vector2{event.info->x, event.info->y} - target.GetPositionInFrame());
}

MouseEventArg relativeToCapture(const MouseEventArg& event, const Widget& source, const Widget& capture)
{
    if (source.GetOwnerFrame() != capture.GetOwnerFrame())
        return WithPosition(event, capture.ScreenToLocal(source.LocalToScreen(event.Position())));
    return WithPosition(event, event.Position() + source.GetPositionInFrame() - capture.GetPositionInFrame());
}

template <typename Arg>
void raiseAndBubble(Widget& widget, const Event<Arg&>& handlers, void (Widget::*operation)(Arg&), Arg& event)
{
    if (event.handled)
        return;
    const Ptr<Widget> keepAlive(&widget);
    handlers(event);
    if (Widget* parent = widget.GetParent())
        (parent->*operation)(event);
}

void leaveDragTarget()
{
    auto& manager = GUIManager::GetInstance();
    if (const Ptr<Widget> target = manager.GetDragTarget()) {
        manager.SetDragTarget(nullptr);
        target->OnDragLeave();
    }
}

Frame& requireOwnerFrame(const Widget& widget)
{
    Frame* frame = widget.GetOwnerFrame();
    if (!frame)
        ZORLIN_THROW(InvalidOperationException("OwnerFrame is empty"));
    return *frame;
}

}

// Focus

void Widget::Focus()
{
    GUIManager::GetInstance().SetFocus(this);
}

bool Widget::IsFocused() const
{
    return GUIManager::GetInstance().GetFocus() == this;
}

void Widget::OnGotFocus()
{
    GotFocus();
    Redraw();
}

void Widget::OnLostFocus()
{
    LostFocus();
    Redraw();
}

bool Widget::AcceptFocusOnClick(MouseEventArg&)
{
    Focus();
    return true;
}

Widget* Widget::GetNextTabOrderWidget(bool forward) const
{
    if (!m_parent)
        return nullptr;
    List<Widget*> order;
    for (const auto& sibling : m_parent->m_children) {
        if (sibling->IsVisible() && sibling->IsEnable() && sibling->m_canFocus && sibling->m_tabStop)
            order.Add(sibling.Get());
    }
    std::ranges::stable_sort(order, {}, &Widget::m_tabIndex);
    const int index = order.IndexOf(this);
    if (index < 0)
        return nullptr;
    return order[(index + (forward ? 1 : order.Count() - 1)) % order.Count()];
}

void Widget::NotifyDescendants()
{
    for (const auto& child : List(m_children))
        child->NotifyDescendants();
    OnWindowDeactivated();
}

// The mouse

void Widget::DispatchMouseDown(MouseEventArg& event)
{
    auto& manager = GUIManager::GetInstance();
    if (manager.FilterModalMouseDown(*this, event))
        return;
    if (const auto child = FindChildAt(event.Position())) {
        auto childEvent = relativeToChild(event, *child);
        child->DispatchMouseDown(childEvent);
    } else if (IsEnable()) {
        OnMouseDown(event);
        manager.SetMouseCapture(this);
    }
}

void Widget::DispatchMouseMove(MouseEventArg& event)
{
    auto& manager = GUIManager::GetInstance();
    if (manager.FilterModalMouseMove(*this, event))
        return;
    if (const Ptr<Widget> capture = manager.GetMouseCapture()) {
        auto captureEvent = relativeToCapture(event, *this, *capture);
        capture->SetHovered();
        capture->OnMouseMove(captureEvent);
    } else if (const auto child = FindChildAt(event.Position())) {
        auto childEvent = relativeToChild(event, *child);
        child->DispatchMouseMove(childEvent);
    } else {
        SetHovered();
        if (IsEnable())
            OnMouseMove(event);
    }
}

void Widget::DispatchMouseUp(MouseEventArg& event)
{
    auto& manager = GUIManager::GetInstance();
    const Ptr<Widget> capture = manager.GetMouseCapture();
    if (!capture)
        return;
    auto captureEvent = relativeToCapture(event, *this, *capture);
    capture->OnMouseUp(captureEvent);
    manager.SetMouseCapture(nullptr);
    // Lets the hover follow the pointer again, unless the click has closed the window.
    const Frame* frame = GetOwnerFrame();
    if (!frame || !frame->HasBeenClosed())
        DispatchMouseMove(event);
}

void Widget::DispatchMouseWheel(MouseWheelEventArg& event)
{
    if (GUIManager::GetInstance().FilterModalMouseWheel(*this, event))
        return;
    if (const auto child = FindChildAt(event.Position())) {
        auto childEvent = relativeToChild(event, *child);
        child->DispatchMouseWheel(childEvent);
        event.handled = childEvent.handled;
        if (event.handled)
            return;
    }
    if (IsEnable())
        OnMouseWheel(event);
}

void Widget::DispatchMouseLeave()
{
    auto& manager = GUIManager::GetInstance();
    // Not the virtual Contains: the pointer may have gone to a child frame.
    if (const Ptr<Widget> hovered = manager.GetHoveredWidget(); Widget::Contains(hovered.Get())) {
        hovered->OnMouseLeave();
        manager.SetHoveredWidget(nullptr);
    }
}

void Widget::SetHovered()
{
    auto& manager = GUIManager::GetInstance();
    const Ptr<Widget> previous = manager.GetHoveredWidget();
    if (previous == this)
        return;
    if (previous)
        previous->OnMouseLeave();
    manager.SetHoveredWidget(this);
    OnMouseEnter();
}

void Widget::OnMouseEnter()
{
    m_hovered = true;
    MouseEnter();
    if (Frame* frame = GetOwnerFrame())
        frame->SetCursor(m_cursor);
    Redraw();
}

void Widget::OnMouseLeave()
{
    m_hovered = false;
    MouseLeave();
    Redraw();
}

void Widget::OnMouseDown(MouseEventArg& event)
{
    if (m_focusOnClick)
        Focus();
    m_pressed = true;
    MouseDown(event);
    m_downButtons = {event.left, event.right, event.middle};
}

void Widget::OnMouseMove(MouseEventArg& event)
{
    MouseMove(event);
}

void Widget::OnMouseUp(MouseEventArg& event)
{
    MouseUp(event);
    if (!std::exchange(m_pressed, false))
        return;
    countClick(event.Position());
    const bool isDoubleClick = m_clicks.count == 2;

    MouseEventArg click = event;
    click.left = m_downButtons.left;
    click.right = m_downButtons.right;
    click.middle = m_downButtons.middle;
    onClick(click);
    if (isDoubleClick)
        OnDoubleClick(click);
}

void Widget::countClick(Vector2 position)
{
    const auto limits = Platform::GetDoubleClickLimits();
    const std::uint64_t now = Timer::GetMilliseconds();
    const Vector2 shift = position - m_clicks.lastPosition;
    const bool continuesSeries = m_clicks.buttons == m_downButtons && now <= m_clicks.lastTimeMs + limits.timeMs
        && std::abs(shift.x) <= limits.distance && std::abs(shift.y) <= limits.distance;
    m_clicks = {continuesSeries ? m_clicks.count + 1 : 1, now, position, m_downButtons};
}

void Widget::onClick(MouseEventArg event)
{
    Click(event);
}

void Widget::OnDoubleClick(MouseEventArg& event)
{
    DoubleClick(event);
}

void Widget::OnMouseWheel(MouseWheelEventArg& event)
{
    MouseWheel(event);
}

// The keyboard

bool Widget::isShortcutCandidate(const KeyEventArg& event) const
{
    using namespace VirtualKey;
    return !dynamic_cast<const TextInput*>(this) || event.shift || event.alt || event.ctrl
        || (event.key >= PageUp && event.key <= Home) || (event.key >= F1 && event.key <= F19);
}

bool Widget::ProcessShortcutKey(KeyEventArg& event)
{
    if (m_shortcutsDisabled)
        return false;
    const auto key = GUIManager::GetInstance().ResolveShortcutKey(ShortcutKey::FromEvent(event));
    constexpr auto NoMatch = ShortcutKeyState::Result::NoMatch;
    return GUIManager::GetInstance().GetSpecialActions().ProcessKey(key) != NoMatch
        || m_shortcuts.ProcessKey(key) != NoMatch;
}

bool Widget::HasShortcutKey(const KeyEventArg& event) const
{
    if (!isShortcutCandidate(event))
        return false;
    const auto key = GUIManager::GetInstance().ResolveShortcutKey(ShortcutKey::FromEvent(event));
    if (!m_shortcutsDisabled
        && (GUIManager::GetInstance().GetSpecialActions().Matches(key) || m_shortcuts.Matches(key)))
        return true;
    return m_parent && m_parent->HasShortcutKey(event);
}

void Widget::OnKeyDown(KeyEventArg& event)
{
    const Ptr<Widget> keepAlive(this);
    const bool isCandidate = isShortcutCandidate(event);
    if (isCandidate && ProcessShortcutKey(event))
        event.handled = true;
    if (event.handled)
        return;

    if (event.key == VirtualKey::Tab && m_tabKeyMovesFocus) {
        if (Widget* next = GetNextTabOrderWidget(!event.shift))
            next->Focus();
        event.handled = true;
        return;
    }

    KeyDown(event);
    if (!isCandidate)
        event.handled = true;
    else if (m_parent)
        m_parent->OnKeyDown(event);
}

void Widget::OnKeyUp(KeyEventArg& event)
{
    const Ptr<Widget> keepAlive(this);
    if (!event.handled)
        KeyUp(event);
    if (m_parent)
        m_parent->OnKeyUp(event);
}

// Edit commands

void Widget::OnUndo(HandleEventArg& event)
{
    raiseAndBubble(*this, Undo, &Widget::OnUndo, event);
}

void Widget::OnRedo(HandleEventArg& event)
{
    raiseAndBubble(*this, Redo, &Widget::OnRedo, event);
}

void Widget::OnCopy(CopyEventArg& event)
{
    raiseAndBubble(*this, Copy, &Widget::OnCopy, event);
}

void Widget::OnPaste(PasteEventArg& event)
{
    raiseAndBubble(*this, Paste, &Widget::OnPaste, event);
}

// Drag and drop

Ptr<DropData> Widget::CreateDropData()
{
    return requireOwnerFrame(*this).CreateDropData();
}

void Widget::DoDragDrop(
    const List<Ptr<DropData>>& items, DropEffects allowedEffects, const Ptr<Bitmap32>& image, Vector2 hotSpot)
{
    requireOwnerFrame(*this).DoDragDrop(items, allowedEffects, image, hotSpot);
}

void Widget::DispatchDragOver(DropEventArg& event)
{
    if (!event.info)
        return;
    if (const auto child = FindChildAt(event.Position())) {
        auto childEvent = relativeToChild(event, *child);
        child->DispatchDragOver(childEvent);
        return;
    }

    Ptr<Widget> target(this);
    while (target && !target->m_acceptDrop)
        target = target->m_parent;
    if (!target) {
        leaveDragTarget();
        return;
    }
    target->DispatchDragEnter(event);
    if (IsEnable()) {
        auto targetEvent = relativeToTarget(event, *target);
        target->OnDragOver(targetEvent);
    }
}

void Widget::DispatchDragEnter(DropEventArg& event)
{
    auto& manager = GUIManager::GetInstance();
    if (manager.GetDragTarget() == this)
        return;
    leaveDragTarget();
    manager.SetDragTarget(this);
    auto ownEvent = relativeToTarget(event, *this);
    OnDragEnter(ownEvent);
}

void Widget::DispatchDrop(DropEventArg& event)
{
    const Ptr<Widget> target = GUIManager::GetInstance().GetDragTarget();
    if (!target || target == this)
        return;
    auto targetEvent = relativeToTarget(event, *target);
    target->OnDrop(targetEvent);
}

void Widget::DispatchDragLeave()
{
    if (Widget::Contains(GUIManager::GetInstance().GetDragTarget()))
        leaveDragTarget();
}

void Widget::OnDragEnter(DropEventArg& event)
{
    DragEnter(event);
}

void Widget::OnDragOver(DropEventArg& event)
{
    DragOver(event);
}

void Widget::OnDragLeave()
{
    DragLeave();
}

void Widget::OnDrop(DropEventArg& event)
{
    Drop(event);
}

}
