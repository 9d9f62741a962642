/*
 * Keeps the show state so that it can be set before the native window exists, and derives that
 * window's kind from the virtual properties when it is created.
 */
#include "ZorlinGUI/Frames/Window.h"

namespace Zorlin::GUI {

Window::Window(const FrameParams& params)
    : Frame(params)
{
}

ShowState Window::GetShowState() const
{
    return IsCreated() ? GetNativeWindow()->GetShowState() : m_showState;
}

void Window::SetShowState(ShowState state)
{
    m_showState = state;
    if (IsCreated())
        GetNativeWindow()->SetShowState(state);
}

void Window::createNativeWindow()
{
    openNativeWindow({.showState = m_showState,
        .styleFlags = GetWindowButtons(),
        .topMost = IsTopMost(),
        .kind = getKind(),
        .minimumClientSize = m_minimumClientSize});
}

WindowKind Window::getKind() const
{
    // The first match decides: a window without a fixed size is Resizable even if it is also
    // layered or has no title bar.
    if (!IsFixedSize())
        return WindowKind::Resizable;
    if (IsLayered())
        return WindowKind::Layered;
    return HasTitleBar() ? WindowKind::Fixed : WindowKind::Frameless;
}

}
