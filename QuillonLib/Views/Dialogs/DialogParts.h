#pragma once

#include "ZorlinGUI/Controls/Button.h"

#include <functional>

namespace Quillon {

/// A named button, of the default size of its style, that runs `onClick`.
Zorlin::Ptr<Zorlin::GUI::Button> MakeDialogButton(Zorlin::StringRef name, Zorlin::StringRef text,
    std::function<void()> onClick, Zorlin::GUI::Button::Style style = Zorlin::GUI::Button::Style::Secondary);

Zorlin::Ptr<Zorlin::GUI::Button> MakeDialogIconButton(Zorlin::StringRef name, Zorlin::Ptr<Zorlin::DrawableBitmap> icon,
    Zorlin::StringRef toolTip, std::function<void()> onClick);

/// Lines the widgets up from `start` to the right.
void PlaceInRow(const Zorlin::List<Zorlin::Ptr<Zorlin::GUI::Widget>>& widgets, Zorlin::Vector2 start, float gap);

/// Puts `left` at the left end and `right` at the right end of the area's bottom edge. Their tops are level.
void PlaceBottomButtons(const Zorlin::RectF& area, const Zorlin::List<Zorlin::Ptr<Zorlin::GUI::Widget>>& left,
    float gap, Zorlin::GUI::Widget& right);

/// Where the icon buttons above the list of a list panel start.
inline constexpr Zorlin::Vector2 ListButtonsStart{18, 15};

}
