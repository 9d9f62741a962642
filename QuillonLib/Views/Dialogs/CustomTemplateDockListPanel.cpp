/*
 * Puts an add and a remove button above a list box of video templates. The panel runs the
 * callbacks that it is given, and leaves it to its owner to change the list and to enable the
 * buttons. Its children are placed in layoutChildren, which runs when the size changes and not in
 * the constructor.
 */
#include "QuillonLib/Views/Dialogs/CustomTemplateDockListPanel.h"

#include "QuillonLib/Style/ImageResources.h"
#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "QuillonLib/Views/Dialogs/DialogParts.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float BoxLeft = 8;

}

CustomTemplateDockListPanel::CustomTemplateDockListPanel(std::function<void()> onAdd, std::function<void()> onRemove)
    : m_box(AddNewChild<VideoTemplateList>("Box", SelectBoxStyle::List))
    , m_addButton(
          MakeDialogIconButton("AddButton", ImageResources::GetInstance().PlusIcon, "設定の追加", std::move(onAdd)))
    , m_removeButton(MakeDialogIconButton(
          "RemoveButton", ImageResources::GetInstance().TrashIcon, "設定の削除", std::move(onRemove)))
{
    m_box->SetRowHeight(VideoTemplate::RowHeight);
    m_box->placeholderText = "設定がありません。\n上の「設定の追加」から追加してください。";
    AddChild(m_addButton);
    AddChild(m_removeButton);
    SizeChanged += [this] { layoutChildren(); };
}

void CustomTemplateDockListPanel::layoutChildren()
{
    const auto& style = *GetQuillonGUIStyle();
    PlaceInRow({m_addButton, m_removeButton}, ListButtonsStart, style.PanelSpacing);
    // Fills the rest of the panel: from BoxLeft to the right edge, and from below the header to
    // the bottom.
    m_box->SetBounds({BoxLeft, style.PanelHeaderSize, GetWidth() - BoxLeft, GetHeight() - style.PanelHeaderSize});
}

}
