/*
 * Gives a heading widget its starting width, the style's default height and icon colour, and
 * leaves creating and updating what it draws to the current skin.
 */
#include "ZorlinGUI/Controls/Separator.h"

#include "ZorlinGUI/Skin/CurrentSkin.h"

namespace Zorlin::GUI {

namespace {

constexpr float InitialWidth = 160;

}

Separator::Separator(StringRef text, Ptr<DrawableBitmap> icon)
    : WidthScalableLayoutSupport(this)
    , m_icon(std::move(icon))
    , m_iconColor(CurrentStyle().Separator.IconColor)
{
    SetSize({InitialWidth, CurrentStyle().Separator.DefaultSize.height});
    SetText(text);
}

void Separator::CreateSkinElements()
{
    CurrentSkin().CreateSeparatorSkin(*this);
}

void Separator::UpdateSkinElements()
{
    CurrentSkin().UpdateSeparatorSkin(*this);
}

}
