#pragma once

namespace Quillon {

/// Creates the GUI manager with the product's font, window icon, style and skin.
void CreateGUIManager();

}
