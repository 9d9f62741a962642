#pragma once

#include "ZorlinGUI/Frames/Window.h"

namespace Zorlin::GUI {

/// A window without title bar or border.
class FramelessWindow : public Window {
public:
    using Window::Window;

    bool IsFixedSize() const override { return true; }
    bool HasTitleBar() const override { return false; }
};

}
