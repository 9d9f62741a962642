#pragma once

#include "Ostrel/Utility/WindowHandle.h"

namespace Ostrel {

/// A running show, which ends with the object. PowerPointPresentation says what its operations promise.
class SlideShow {
public:
    virtual ~SlideShow() = default;

    virtual const WindowHandle& GetWindow() const = 0;
    virtual bool IsActive() = 0;
    virtual int GetPosition() = 0;
    virtual int GetClickIndex() = 0;
    virtual void Click() = 0;
    /// Ends the program that plays the show at once, so that a call into it that waits fails soon after. Any thread may
    /// call it, also while another waits for the show.
    virtual void End() = 0;
};

}
