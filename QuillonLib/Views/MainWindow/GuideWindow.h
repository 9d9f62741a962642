#pragma once

#include "ZorlinGUI/Frames/Window.h"

namespace Quillon {

/// The start guide: a shipped page above the check box that decides whether it opens at every start. It remembers its
/// position, and closing only hides it, so make it the child of a frame that it can end with.
Zorlin::Ptr<Zorlin::GUI::Window> CreateGuideWindow();

}
