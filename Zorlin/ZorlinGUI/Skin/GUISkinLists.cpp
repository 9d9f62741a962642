#include "ZorlinGUI/Skin/GUISkin.h"

#include "ZorlinGUI/Controls/ScrollBar.h"
#include "ZorlinGUI/Controls/TextItem.h"
#include "ZorlinGUI/Skin/Figures.h"
#include "ZorlinGUI/Skin/SkinElements.h"

namespace Zorlin::GUI {

namespace {

constexpr Vector2 PlaceholderPosition{3, 3};
constexpr float ItemTextIndent = 4;

RectF inset(const RectF& rect, Vector2 amount)
{
    return {rect.x + amount.x, rect.y + amount.y, rect.width - 2 * amount.x, rect.height - 2 * amount.y};
}

InteractionState partState(const ScrollBar& scrollBar, const ScrollBarParts::Part& part)
{
    return {.enabled = scrollBar.IsEnable(), .hovered = part.hovered, .pressed = part.pressed};
}

}

void GUISkin::CreateScrollBarSkin(ScrollBar& scrollBar)
{
    ResetFigure<ScrollBarSkinElem>(scrollBar);
}

void GUISkin::UpdateScrollBarSkin(ScrollBar& scrollBar, const ScrollBarParts& parts)
{
    auto* elements = FindSkinElem<ScrollBarSkinElem>(scrollBar);
    if (!elements)
        return;
    const auto& look = m_style->ScrollBar;
    SetBox(*elements->background, scrollBar.GetClientRect(), look.BackColor.Get(StateOf(scrollBar)));
    elements->knob->SetVisible(scrollBar.IsEnable());
    SetBox(*elements->knob, parts.knob.rect, look.KnobColor.Get(partState(scrollBar, parts.knob)), look.KnobRound);

    const bool horizontal = scrollBar.IsHorizontal();
    const auto updateButton = [&](RectElement& button, PathElement& mark, const auto& part, auto makeMarkPath) {
        const auto state = partState(scrollBar, part);
        const RectF markRect = inset(part.rect, horizontal ? Vector2{6, 5} : Vector2{5, 6});
        SetBox(button, part.rect, look.ButtonColor.Get(state));
        mark.SetVisible(!markRect.IsEmpty());
        mark.SetPath((this->*makeMarkPath)(markRect));
        mark.SetFillBrush(look.ButtonForeColor.Get(state));
    };
    updateButton(*elements->down, *elements->downMark, parts.down,
        horizontal ? &GUISkin::MakeLeftTrianglePath : &GUISkin::MakeUpTrianglePath);
    updateButton(*elements->up, *elements->upMark, parts.up,
        horizontal ? &GUISkin::MakeRightTrianglePath : &GUISkin::MakeDownTrianglePath);
}

void GUISkin::CreateSelectBoxSkin(Widget& selectBox, GroupElement& boxGroup, GroupElement& markGroup)
{
    const float markBox = m_style->SelectBox.DefaultItemHeight;
    auto elements = MakePtr<SelectBoxSkinElem>(boxGroup);
    elements->downMark = markGroup.AddNew<PathElement>();
    elements->downMark->SetPath(MakeDownTrianglePath(inset({0, 0, markBox, markBox}, {4, 8})));
    elements->downMark->SetVisible(false);
    selectBox.SetSkinElem(elements);
}

void GUISkin::UpdateSelectBoxSkin(
    Widget& selectBox, GroupElement& markGroup, const SelectItemDrawStatus& status, const SelectBoxLook& look)
{
    auto* elements = FindSkinElem<SelectBoxSkinElem>(selectBox);
    if (!elements)
        return;
    const auto& style = m_style->SelectBox;
    const InteractionState state{.enabled = status.enabled, .hovered = status.hovered};
    SetBox(*elements->background, selectBox.GetClientRect(), style.BackColor.Get(state), look.cornerRadius);
    SetOutline(*elements->background, look.frameless ? 0 : 1, style.BorderColor.Get(state));

    elements->text->SetVisible(!look.text.IsEmpty());
    SetCaption(*elements->text, m_normalFont, look.text, style.ItemTextColor.Normal);
    elements->text->SetPosition(PlaceholderPosition);

    elements->downMark->SetVisible(look.showMark);
    elements->downMark->SetFillBrush(style.DownMarkColor.Get(state));
    markGroup.SetTransform(
        Matrix3x3::Translation(look.markLeft, (selectBox.GetHeight() - style.DefaultItemHeight) / 2));
}

void GUISkin::CreateTextItemSkin(SelectItemLayoutStatus& row)
{
    row.figure = MakePtr<GroupElement>();
    row.skinElem = MakePtr<TextItemSkinElem>(*row.figure);
}

void GUISkin::UpdateTextItemSkin(const TextItem& item, SelectBoxStyle boxStyle, const Ptr<const Font>& font,
    const SelectItemLayoutStatus& row, bool drawBackground)
{
    const auto elements = row.skinElem.As<TextItemSkinElem>();
    if (!elements)
        return;
    const auto& look = m_style->SelectBox;
    const bool looksSelected = row.selected && boxStyle != SelectBoxStyle::DropDown;
    const GUIColorSet& backColor = looksSelected ? look.SelectedItemBackColor : look.ItemBackColor;
    const GUIColorSet& textColor = looksSelected ? look.SelectedItemTextColor : look.ItemTextColor;
    SetBox(*elements->background, row.rect, drawBackground ? backColor.Get(row.GetState()) : Color::Transparent());

    const float iconSize = row.rect.height;
    SetPicture(*elements->icon, item.GetIcon(), {row.rect.x, row.rect.y, iconSize, iconSize});
    const float iconSpace = item.GetIcon() ? iconSize + ItemTextIndent : 0;
    SetCaption(*elements->text, font, item.GetText(), textColor.Get(row.GetState()));
    PlaceText(*elements->text, row.rect.x + ItemTextIndent + iconSpace, row.rect);
}

}
