/*
 * Puts the three selection buttons in a row at the top of the panel and lets the list fill the
 * rest. The lambdas hold the list by pointer and call it directly.
 */
#include "QuillonLib/Views/Dialogs/DockListPanel.h"

#include "QuillonLib/Style/ImageResources.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "QuillonLib/Views/Dialogs/BulkScriptSelectBox.h"
#include "QuillonLib/Views/Dialogs/DialogParts.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

DockListPanel::DockListPanel(const Ptr<BulkScriptSelectBox>& list)
{
    const ImageResources& icons = ImageResources::GetInstance();
    AddChild(
        MakeDialogIconButton("allSelectButton", icons.AllCheckIcon, "すべて選択", [list] { list->SelectAll(true); }));
    AddChild(MakeDialogIconButton(
        "allDeselectButton", icons.AllUncheckIcon, "すべて選択解除", [list] { list->SelectAll(false); }));
    AddChild(
        MakeDialogIconButton("selectRevButton", icons.SwapIcon, "選択を反転", [list] { list->InvertSelection(); }));
    // Comes before the list is added, so that the list is not placed in the buttons' row.
    PlaceInRow(GetChildren(), ListButtonsStart, GetQuillonGUIStyle()->PanelSpacing);

    AddChild(list, "selectBox");
    SizeChanged += [this, list] {
        const float top = GetQuillonGUIStyle()->PanelHeaderSize;
        // With a header of 30, a panel of 200 by 300 gives the list {0, 30, 200, 270}.
        list->SetBounds({0, top, GetWidth(), GetHeight() - top});
    };
}

}
