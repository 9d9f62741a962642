/*
 * Places an optional icon and a title in a strip of fixed height. The constructor sets what does
 * not depend on the style's colors or the panel's size; UpdateSkinElements does the rest.
 */
#include "QuillonLib/Views/Panels/LabelPanel.h"

#include "QuillonLib/Style/QuillonGUIStyle.h"
#include "ZorlinGUI/Skin/CurrentSkin.h"
#include "ZorlinGUI/Skin/Figures.h"

namespace Quillon {

using namespace Zorlin;
using namespace Zorlin::GUI;

namespace {

constexpr float IconGap = 8;

}

LabelPanel::LabelPanel(std::shared_ptr<ProjectEditor> editor, StringRef title, Ptr<DrawableBitmap> icon)
    : EditorPanelBase(std::move(editor))
    , m_icon(std::move(icon))
{
    m_title->SetFont(CurrentSkin().GetLargeFont());
    m_title->SetText(title);
    m_title->SetVerticalAlignment(VerticalAlignment::Center);
}

float LabelPanel::GetContentHeight(float) const
{
    // The width plays no part. With a padding of 10 and an icon height of 24, the strip is 44
    // high.
    const QuillonGUIStyle& style = *GetQuillonGUIStyle();
    return 2 * style.PanelPadding + style.Separator.IconHeight;
}

void LabelPanel::UpdateSkinElements()
{
    EditorPanelBase::UpdateSkinElements();
    const QuillonGUIStyle& style = *GetQuillonGUIStyle();
    const auto& look = style.Separator;
    const RectF iconRect{style.PanelPadding, (GetHeight() - look.IconHeight) / 2, look.IconWidth, look.IconHeight};
    SetPicture(*m_iconElement, m_icon, iconRect, look.IconColor);
    m_title->SetFillBrush(style.Base.ForeColor.Normal);
    // The position is the title's vertical middle, as its alignment is centered. With padding 10
    // and an icon 24 wide, the title starts at 10 + 24 + 8 = 42; without an icon it starts at 10.
    m_title->SetPosition({m_icon ? iconRect.Right() + IconGap : style.PanelPadding, GetHeight() / 2});
}

}
