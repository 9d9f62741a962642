/*
 * Restores a window's show state and bounds from the preferences, then connects a handler that
 * writes them back on each move or resize.
 */
#include "QuillonLib/Views/Common/WindowPlace.h"

#include "QuillonLib/App/QuillonApplication.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinGUI/Native/Platform.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

Property::Value& settings()
{
    return QuillonApplication::GetInstance().GetPreferences().Settings;
}

void restoreWindowState(Window& window, const WindowPlace& place)
{
    const float scale = Platform::GetDisplayScale();
    // The default size is logical, but bounds are in pixels: 800 by 600 at a scale of 1.5 becomes
    // 1200 by 900.
    const RectF defaultBounds{0, 0, place.DefaultSize.width * scale, place.DefaultSize.height * scale};
    window.SetBounds(defaultBounds);
    if (place.IsDialog && !settings().HasMember(place.BoundsKey))
        window.SetPlacement(WindowPlacement::Centered);
    try {
        window.SetShowState(static_cast<ShowState>(settings().GetInt(place.StateKey, 0)));
        window.SetBounds(settings().GetRect(place.BoundsKey, defaultBounds));
    } catch (const std::exception& exception) {
        // Stored values that cannot be read are logged, and the window still opens.
        ZORLIN_LOG_EXCEPTION(exception);
    }
}

void saveWindowState(const Window& window, const WindowPlace& place)
{
    settings()[place.StateKey] = static_cast<int>(window.GetShowState());
    // In other states the bounds are not the ones to return to, so the last normal ones stay
    // stored.
    if (window.GetShowState() == ShowState::Normal)
        settings()[place.BoundsKey] = window.GetBounds();
}

}

void KeepWindowPlace(Window& window, const WindowPlace& place)
{
    restoreWindowState(window, place);
    // Copies the place, since the handlers outlast this call; connecting them after the restore
    // keeps that from triggering a save.
    const auto save = [&window, place] { saveWindowState(window, place); };
    window.PositionChanged += save;
    window.SizeChanged += save;
}

}
