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
};

}
