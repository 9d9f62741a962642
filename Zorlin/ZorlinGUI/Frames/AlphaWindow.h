#pragma once

#include "ZorlinGUI/Frames/Window.h"

namespace Zorlin::GUI {

/// A frameless window with per-pixel alpha that clicks do not activate.
class AlphaWindow : public Window {
public:
    using Window::Window;

    bool IsFixedSize() const override { return true; }
    bool HasTitleBar() const override { return false; }
    bool IsLayered() const override { return true; }
};

}
