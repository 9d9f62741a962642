// The modal stack, and the routing of mouse events while it is not empty.

#include "ZorlinGUI/Frames/GUIManager.h"
#include "ZorlinGUI/Native/Application.h"

#include <algorithm>

namespace Zorlin::GUI {

namespace {

// Hands an event that was aimed at `target` to the frame, provided that the pointer is over the frame.
template <typename Arg>
bool redirect(const Arg& event, const Widget& target, Frame& frame, void (Widget::*dispatch)(Arg&))
{
    Arg converted = WithPosition(event, frame.ScreenToLocal(target.LocalToScreen(event.Position())));
    if (!frame.HitTest(converted.Position()))
        return false;
    (frame.*dispatch)(converted);
    return true;
}

}

bool GUIManager::EnterModal(Ptr<Frame> frame, ModalCallback onClosed)
{
    m_modalStack.Add({std::move(frame), std::move(onClosed), m_focus});
    return true;
}

bool GUIManager::LeaveModal(int result)
{
    const Frame* top = GetModalFrame();
    return top && LeaveModal(*top, result);
}

bool GUIManager::LeaveModal(const Frame& frame, int result)
{
    const auto found = std::ranges::find_if(m_modalStack, [&](const auto& entry) { return entry.frame == &frame; });
    if (found == m_modalStack.end())
        return false;
    ModalEntry entry = std::move(*found);
    const auto above = m_modalStack.erase(found);

    if (above == m_modalStack.end()) {
        m_hovered = nullptr;
        m_capture = nullptr;
        SetFocus(entry.savedFocus);
    } else if (frame.Contains(above->savedFocus)) {
        above->savedFocus = entry.savedFocus;
    }
    Application::PostAsyncCall([closed = std::move(entry.frame), onClosed = std::move(entry.onClosed), result] {
        if (onClosed)
            onClosed(closed, result);
    });
    return true;
}

Frame* GUIManager::GetModalFrame() const
{
    return m_modalStack.IsEmpty() ? nullptr : m_modalStack.back().frame.Get();
}

Ptr<Frame> GUIManager::getModalFrameBlocking(const Widget& target) const
{
    Frame* top = GetModalFrame();
    return top && !top->Contains(&target) ? top : nullptr;
}

bool GUIManager::dismissModalFrame(Frame& frame, MouseEventArg& event)
{
    return frame.AcceptFocusOnClick(event) && GetModalFrame() != &frame;
}

bool GUIManager::FilterModalMouseDown(Widget& target, MouseEventArg& event)
{
    // One press closes a whole chain of popups, and then reaches what lies below them.
    while (const auto top = getModalFrameBlocking(target)) {
        if (redirect(event, target, *top, &Widget::DispatchMouseDown) || !dismissModalFrame(*top, event))
            return true;
    }
    return false;
}

bool GUIManager::FilterModalMouseMove(Widget& target, MouseEventArg& event)
{
    const auto top = getModalFrameBlocking(target);
    if (!top)
        return false;
    if (!redirect(event, target, *top, &Widget::DispatchMouseMove)) {
        if (const Ptr<Widget> hovered = std::exchange(m_hovered, nullptr))
            hovered->OnMouseLeave();
    }
    return true;
}

bool GUIManager::FilterModalMouseWheel(Widget& target, MouseWheelEventArg& event)
{
    const auto top = getModalFrameBlocking(target);
    if (!top)
        return false;
    redirect(event, target, *top, &Widget::DispatchMouseWheel);
    return true;
}

bool GUIManager::OnNonClientMouseDown(MouseEventArg& event)
{
    while (const Ptr<Frame> top = GetModalFrame()) {
        if (!dismissModalFrame(*top, event))
            return true;
    }
    if (!m_focus)
        return false;
    const auto found
        = std::ranges::find_if(m_frames, [](const auto& frame) { return frame->IsCreated() && frame->IsEnable(); });
    SetFocus(found == m_frames.end() ? nullptr : found->Get());
    return true;
}

}
