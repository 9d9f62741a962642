#pragma once

#include "ZorlinGUI/Frames/Window.h"

namespace Quillon {

/// Under which keys the preferences hold the state and the bounds of a window.
struct WindowPlace {
    Zorlin::StringRef StateKey;
    Zorlin::StringRef BoundsKey;
    Zorlin::SizeF DefaultSize; ///< In logical units, whereas the stored bounds are in screen pixels.
    /// Until it has stored bounds, a dialog opens in the middle of its owner; otherwise at the top left.
    bool IsDialog = false;
};

/// Gives the window its stored state and bounds, and stores them whenever it moves or changes its size. The stored
/// bounds stay those of the normal state. The keys must outlive the window.
void KeepWindowPlace(Zorlin::GUI::Window& window, const WindowPlace& place);

}
