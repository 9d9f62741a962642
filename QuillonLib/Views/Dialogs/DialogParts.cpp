/*
 * Creates dialog buttons and places widgets in rows; the placing functions read the widgets'
 * current sizes, so these have to be set beforehand.
 */
#include "QuillonLib/Views/Dialogs/DialogParts.h"

#include "ZorlinCore/Graphics/DrawableBitmap.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

Ptr<Button> MakeDialogButton(StringRef name, StringRef text, std::function<void()> onClick, Button::Style style)
{
    auto button = MakePtr<Button>(style, text);
    button->SetName(name);
    // Drops the event argument. An empty onClick would throw std::bad_function_call on a click.
    button->Click += [onClick = std::move(onClick)](const MouseEventArg&) { onClick(); };
    return button;
}

Ptr<Button> MakeDialogIconButton(
    StringRef name, Ptr<DrawableBitmap> icon, StringRef toolTip, std::function<void()> onClick)
{
    auto button = MakeDialogButton(name, {}, std::move(onClick), Button::Style::Icon);
    button->SetIcon(std::move(icon));
    button->toolTipText = toolTip;
    return button;
}

void PlaceInRow(const List<Ptr<Widget>>& widgets, Vector2 start, float gap)
{
    for (const auto& widget : widgets) {
        widget->SetPosition(start);
        // start is the function's own copy: from x 18, widths of 30 and a gap of 6 give 18, 54 and
        // 90.
        start.x += widget->GetWidth() + gap;
    }
}

void PlaceBottomButtons(const RectF& area, const List<Ptr<Widget>>& left, float gap, Widget& right)
{
    // The height of right alone sets the top: 30 high in an area that ends at 400, it puts all the
    // buttons at 370.
    const float top = area.Bottom() - right.GetHeight();
    right.SetPosition({area.Right() - right.GetWidth(), top});
    PlaceInRow(left, {area.x, top}, gap);
}

}
