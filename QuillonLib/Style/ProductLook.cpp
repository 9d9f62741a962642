/*
 * Assembles the GUI manager from the font and icon files beside the executable, then gives it the
 * product's skin, built around the product's style.
 */
#include "QuillonLib/Style/ProductLook.h"

#include "QuillonLib/Style/ImageResources.h"
#include "QuillonLib/Style/QuillonGUISkin.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinGUI/Frames/GUIManager.h"

namespace Quillon {

using namespace Zorlin;

namespace {

/// A window does well enough without one.
Ptr<Bitmap32> loadWindowIcon()
{
    try {
        // Decoded directly rather than through LoadImageFile, since the manager takes a bitmap
        // with straight alpha.
        return DecodeImageFile(GetImageFolder() / "program-icon.png");
    } catch (const std::exception& exception) {
        // A missing or damaged icon file is only logged, so it cannot stop the start-up.
        ZORLIN_LOG_EXCEPTION(exception);
        return nullptr;
    }
}

}

void CreateGUIManager()
{
    const Path font = FileSystem::GetExecutableDirectory() / "fonts" / "NotoSansJP-Regular.ttf";
    GUI::GUIManager::CreateInstance({font, loadWindowIcon()});
    // The instance must have been created by now, as GetInstance is what the skin is set on.
    GUI::GUIManager::GetInstance().SetSkin(MakePtr<QuillonGUISkin>(MakePtr<QuillonGUIStyle>()));
}

}
