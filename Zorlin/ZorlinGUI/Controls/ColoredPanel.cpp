/*
 * Keeps one rectangle element in the widget's figure and copies the client area, the fill and the
 * stroke onto it at every skin update.
 */
#include "ZorlinGUI/Controls/ColoredPanel.h"

#include "ZorlinGUI/Skin/CurrentSkin.h"

namespace Zorlin::GUI {

ColoredPanel::ColoredPanel()
    : fillBrush(CurrentStyle().Base.BackColor.Normal)
{
}

void ColoredPanel::CreateSkinElements()
{
    if (!m_rect->GetParent())
        GetFigure().Add(m_rect);
}

void ColoredPanel::UpdateSkinElements()
{
    m_rect->SetRect(GetClientRect());
    m_rect->SetFillBrush(fillBrush);
    m_rect->SetStrokeStyle(strokeStyle);
    m_rect->SetStrokeBrush(strokeBrush);
}

}
