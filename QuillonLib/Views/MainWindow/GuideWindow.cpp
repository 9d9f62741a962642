/*
 * Builds the start guide from a local web page, keeps its position and the check box in the
 * preferences, and turns closing into hiding. The handlers refer to the window or to the check box
 * in it, so they must not be kept beyond the window.
 */
#include "QuillonLib/Views/MainWindow/GuideWindow.h"

#include "Ostrel/Web/WebFrameImpl.h"
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "QuillonLib/Views/MainWindow/CurrentProject.h"
#include "ZorlinGUI/Controls/CheckBox.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;
using Ostrel::WebFrameImpl;

namespace {

constexpr StringRef PositionKey = "StartGuideWindowPosition";
// Doubles as the sign that nothing is stored, so a guide left at exactly (0, 0) is centred the
// next time.
constexpr Vector2 NoPosition{0, 0};

Vector2 getStoredPosition()
{
    return CurrentPreferences().Settings.GetVector2(PositionKey, NoPosition);
}

void keepPosition(Window& guide)
{
    const Vector2 stored = getStoredPosition();
    guide.SetPlacement(stored == NoPosition ? WindowPlacement::Centered : WindowPlacement::AtPosition);
    guide.SetPosition(stored);
    guide.PositionChanged += [&guide] {
        // Skips the write when the position is the stored one, as after the placement above.
        if (guide.GetPosition() != getStoredPosition())
            CurrentPreferences().Settings[PositionKey] = guide.GetPosition();
    };
}

void addCheckBox(WebFrameImpl& guide)
{
    CheckBox& checkBox = *guide.GetMainWidget()->AddNewChild<CheckBox>("showGuideAtStart", "起動時に表示");
    checkBox.SetChecked(CurrentPreferences().GetIsShowGuideAtStart());
    checkBox.CheckedChanged += [&checkBox] { CurrentPreferences().SetIsShowGuideAtStart(checkBox.IsChecked()); };

    // Takes a strip off the bottom of the page and centres the box in it. With a page from 0 to
    // 640, a strip of 30 and a box 20 high, the page ends at 610 and the box stands at 615.
    guide.ContentRectHook = [&checkBox](const RectF&, RectF& page) {
        const QuillonGUIStyle& style = *GetQuillonGUIStyle();
        const float stripHeight = style.Base.InputHeight;
        page.height -= stripHeight;
        checkBox.SetPosition({style.PanelPadding, page.Bottom() + (stripHeight - checkBox.GetHeight()) / 2});
    };
}

void hideInsteadOfClosing(WebFrameImpl& guide)
{
    guide.OnClosing += [&guide](ClosingEventArg& event) {
        // Refusing the close keeps the window and its page alive, so it can simply be shown again.
        event.cancel = true;
        guide.SetVisible(false);
    };
    guide.OnWebMessageReceived += [&guide](const String& message) {
        if (message == "Close")
            guide.SetVisible(false);
    };
}

}

Ptr<Window> CreateGuideWindow()
{
    const auto guide = WebFrameImpl::Create(WebFrameImpl::ToFileUrl(GetGuideFolder() / "start.html"));
    guide->SetName("GuideWindow");
    guide->SetText("スタートガイド");
    guide->SetClientSize({600, 640});
    keepPosition(*guide);
    addCheckBox(*guide);
    hideInsteadOfClosing(*guide);
    return guide;
}

}
