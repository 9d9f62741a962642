#include "ZorlinGUI/Controls/ColoredLabel.h"

#include "ZorlinGUI/Skin/CurrentSkin.h"

namespace Zorlin::GUI {

void ColoredLabel::SetColors(const GUIColorSet& colors)
{
    m_colors = colors;
    Redraw();
}

void ColoredLabel::UpdateSkinElements()
{
    CurrentSkin().UpdateLabelSkin(*this, m_colors);
}

}
