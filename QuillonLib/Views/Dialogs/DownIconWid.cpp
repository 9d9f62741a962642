/*
 * Draws an arrow of fixed size in the middle of a widget that fills the width it is given.
 */
#include "QuillonLib/Views/Dialogs/DownIconWid.h"

#include "QuillonLib/Style/ImageResources.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"
#include "ZorlinGUI/Skin/Figures.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float IconSize = 20;

}

DownIconWid::DownIconWid()
    : WidthScalableLayoutSupport(this)
{
    SetFillWidth(true);
    SizeChanged += [this] { Redraw(); };
    SetSize({0, IconSize});
}

void DownIconWid::UpdateSkinElements()
{
    // At a width of 200 the icon starts at x = 90.
    SetPicture(*m_icon, ImageResources::GetInstance().DownLongIcon,
        {(GetWidth() - IconSize) / 2, 0, IconSize, IconSize}, CurrentStyle().Base.ForeColor.Normal);
}

}
