/*
 * Passes the spacing on to the layout base and fills the background with the style's normal back
 * colour at construction.
 */
#include "QuillonLib/Views/Common/QlnLabelItemListLayoutPanel.h"

#include "QuillonLib/Style/QuillonGUIStyle.h"

namespace Quillon {

QlnLabelItemListLayoutPanel::QlnLabelItemListLayoutPanel(float labelItemGap, float rowIndent)
    : LabelItemListLayoutSupportBoldFrame(this, labelItemGap, rowIndent)
{
    m_background->SetFillBrush(GetQuillonGUIStyle()->Base.BackColor.Normal);
}

}
