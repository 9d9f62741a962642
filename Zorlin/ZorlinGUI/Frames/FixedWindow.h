#pragma once

#include "ZorlinGUI/Frames/Window.h"

namespace Zorlin::GUI {

/// A window with a title bar that the user cannot resize.
class FixedWindow : public Window {
public:
    using Window::Window;

    bool IsFixedSize() const override { return true; }

    /// Makes the client area as large as the main widget prefers.
    void AdjustSizeToContent();
};

}
