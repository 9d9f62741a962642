#pragma once

#include "ZorlinCore/Graphics/Size.h"

#include <memory>

namespace Ostrel {

struct WindowHandle;

/// A window that ScreenCapture can watch.
class ScreenCaptureTarget {
public:
    /// Empty when the window cannot be reached.
    static std::shared_ptr<ScreenCaptureTarget> CreateForWindow(const WindowHandle& window);

    virtual ~ScreenCaptureTarget() = default;

    /// In pixels.
    virtual Zorlin::SizeI GetSize() const = 0;
    /// True until the window has gone. Any thread may ask.
    virtual bool IsValid() = 0;
    /// Moves the pointer on the window's display by a pixel and back, which is input to the program that owns the
    /// window, though the picture does not show it. Any thread may call it.
    virtual void Nudge() = 0;
};

}
