/*
 * Asks the GUI manager at each call, so callers hold no copy that ages.
 */
#pragma once

#include "ZorlinGUI/Frames/GUIManager.h"
#include "ZorlinGUI/Skin/GUISkin.h"

namespace Zorlin::GUI {

inline GUISkin& CurrentSkin()
{
    return GUIManager::GetInstance().GetSkin();
}

inline const GUIStyle& CurrentStyle()
{
    return GUIManager::GetInstance().GetStyle();
}

}
