#pragma once

#include "ZorlinGUI/Frames/Frame.h"

namespace Zorlin::GUI {

/// A frame with a title bar that the user can resize, and the base of the other kinds of window.
class Window : public Frame {
public:
    explicit Window(const FrameParams& params = {});

    virtual bool IsFixedSize() const { return false; }
    virtual bool HasTitleBar() const { return true; }
    virtual bool IsLayered() const { return false; }

    /// That of the open window, else the one that it will open in.
    ShowState GetShowState() const;
    void SetShowState(ShowState state);

    /// Before the window is opened: the smallest client size, in logical units, that the user can give it. On a screen
    /// whose work area is smaller, the work area's size takes its place.
    void SetMinimumClientSize(SizeF size) { m_minimumClientSize = size; }

    /// The main widget must be set first.
    void SetMainMenu(const List<Ptr<MenuItem>>& items);
    /// Null without a main menu.
    const Ptr<Widget>& GetMenuBar() const { return getMenuBar(); }

protected:
    void createNativeWindow() override;

private:
    WindowKind getKind() const;

    ShowState m_showState = ShowState::Normal;
    SizeF m_minimumClientSize;
};

}
