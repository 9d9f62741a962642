/*
 * Gives a dock form its spacing: the outer margin and the indent are read from the style at each
 * call, the label margin comes from LabelItemListLayoutSupportBoldFrame, and the gap is stored at
 * construction.
 */
#include "QuillonLib/Views/Common/QlnDockItemListPanel.h"

#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "QuillonLib/Views/Common/LabelItemListLayoutSupportBoldFrame.h"

namespace Quillon {

using namespace Zorlin;

QlnDockItemListPanel::QlnDockItemListPanel(StringRef panelId)
    : QlnDockItemListPanel(panelId, GetQuillonGUIStyle()->PanelPadding)
{
}

QlnDockItemListPanel::QlnDockItemListPanel(StringRef panelId, float labelItemGap)
    : DockItemListPanel(panelId)
    , m_labelItemGap(labelItemGap)
{
}

Margin QlnDockItemListPanel::GetOuterMargin() const
{
    return GetQuillonGUIStyle()->ItemListMargin;
}

float QlnDockItemListPanel::GetLabelTopMargin() const
{
    return LabelItemListLayoutSupportBoldFrame::LabelTopMargin;
}

float QlnDockItemListPanel::GetLeftMargin() const
{
    // With the default padding of 15 the indent is 30.
    return 2 * GetQuillonGUIStyle()->PanelPadding;
}

}
