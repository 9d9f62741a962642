/*
 * Takes the gap and the indent from the caller and copies the outer margin from the application's
 * style once, at construction.
 */
#include "QuillonLib/Views/Common/LabelItemListLayoutSupportBoldFrame.h"

#include "QuillonLib/Style/QuillonGUIStyle.h"

namespace Quillon {

LabelItemListLayoutSupportBoldFrame::LabelItemListLayoutSupportBoldFrame(
    Zorlin::GUI::Widget* panel, float labelItemGap, float rowIndent)
    : LabelItemListLayoutSupport(panel)
    , m_labelItemGap(labelItemGap)
    , m_rowIndent(rowIndent)
    , m_outerMargin(GetQuillonGUIStyle()->ItemListMargin)
{
}

}
