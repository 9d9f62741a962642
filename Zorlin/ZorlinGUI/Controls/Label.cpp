/*
 * Leaves measuring and painting to the current skin, which refits the label after each text change
 * and when the skin elements are created.
 */
#include "ZorlinGUI/Controls/Label.h"

#include "ZorlinGUI/Skin/CurrentSkin.h"

namespace Zorlin::GUI {

Label::Label(StringRef text)
{
    SetFocusOnClick(false);
    SetCanFocus(false);
    Label::SetText(text);
}

void Label::SetText(StringRef text)
{
    Widget::SetText(text);
    CurrentSkin().FitLabelSize(*this);
}

void Label::CreateSkinElements()
{
    CurrentSkin().CreateLabelSkin(*this);
    CurrentSkin().FitLabelSize(*this);
}

void Label::UpdateSkinElements()
{
    CurrentSkin().UpdateLabelSkin(*this, CurrentStyle().Label.TextColor);
}

}
